// The fpu.h implementation that a backend test runs on: the core's own, or
// the software one under its own name when the build says so
// (MANEVR_FPU_UNDER_TEST=fpu_soft).
#pragma once

#include "convert/fpu/fpu.h"
#ifdef MANEVR_FPU_UNDER_TEST
#include "convert/fpu/fpu_soft.h"
#else
#define MANEVR_FPU_UNDER_TEST fpu
#endif

namespace backend = MANEVR_FPU_UNDER_TEST;
