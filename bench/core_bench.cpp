// Time per operation of the calculator's core: the transfer arithmetic, the
// two text conversions and the whole calculate command over plain texts.
//
//   build/gcc/bench/manevr_core_bench
//   build/gcc/bench/manevr_core_bench --benchmark_filter=Calculate --benchmark_repetitions=5
//
// Each benchmark first checks that its operation gives the known answer, so
// a figure is never taken from a broken path.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

#include "calc/bodies.h"
#include "calc/transfer.h"
#include "convert/arithmetic.h"
#include "convert/fixed4.h"
#include "support/initial_earth.h"
#include "support/plain_fields.h"
#include "ui/calculate.h"

namespace {

using enum TField;

// Earth, 100 km to 200 km, 52 degrees both, 3300 m/s: the window's start.
TTransferInput InitialInput() {
  DeriveMu();
  const TBody& earth = BodyTable[biEarth];
  return {ParseFixed4("100"),  ParseFixed4("200"), ParseFixed4("52"), ParseFixed4("52"),
          ParseFixed4("3300"), earth.Radius,       earth.Mu};
}

bool Shows(Extended value, std::string_view expected) { return FormatFixed4(ToFixed4(value)) == expected; }

void BM_ComputeTransfer(benchmark::State& state) {
  const TTransferInput input = InitialInput();
  if (!Shows(arith::Widen(ComputeTransfer(input).TransferTime), initial_earth::TransferTime)) {
    state.SkipWithError("ComputeTransfer gives a wrong transfer time");
    return;
  }
  for (auto _ : state) {
    TTransferInput in = input;
    benchmark::DoNotOptimize(in);
    TTransferResult r = ComputeTransfer(in);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_ComputeTransfer);

// A typical field text and one of thirty digits, the longest a user plausibly
// pastes; both are within the range of TFixed4.
void BM_ParseFixed4(benchmark::State& state, std::string_view text, TFixed4 expected) {
  if (ParseFixed4(text) != expected) {
    state.SkipWithError("ParseFixed4 gives a wrong count");
    return;
  }
  for (auto _ : state) {
    std::string_view in = text;
    benchmark::DoNotOptimize(in);
    TFixed4 count = ParseFixed4(in);
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK_CAPTURE(BM_ParseFixed4, typical, "1737.4", 17374000);
BENCHMARK_CAPTURE(BM_ParseFixed4, thirty_digits, "123456789012345.678901234567890", 1234567890123456789);

// A refused text costs the building and throwing of the failure.
void BM_ParseFixed4Refused(benchmark::State& state) {
  for (auto _ : state) {
    std::string_view in = "12 km";
    benchmark::DoNotOptimize(in);
    try {
      benchmark::DoNotOptimize(ParseFixed4(in));
    } catch (const EConvertError& failure) {
      benchmark::DoNotOptimize(&failure);
    }
  }
}
BENCHMARK(BM_ParseFixed4Refused);

void BM_FormatFixed4(benchmark::State& state, TFixed4 count, std::string_view expected) {
  if (FormatFixed4(count) != expected) {
    state.SkipWithError("FormatFixed4 gives a wrong text");
    return;
  }
  for (auto _ : state) {
    TFixed4 in = count;
    benchmark::DoNotOptimize(in);
    std::string text = FormatFixed4(in);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK_CAPTURE(BM_FormatFixed4, typical, 78480390, "7848.039");
BENCHMARK_CAPTURE(BM_FormatFixed4, widest, INT64_MIN, "-922337203685477.5808");

void BM_Calculate(benchmark::State& state, TBodyId body, std::string_view radius) {
  PlainFields fields;
  fields.Check(body);
  Calculate(fields);
  if (fields.Text(Edit3) != radius) {
    state.SkipWithError("Calculate shows a wrong radius");
    return;
  }
  for (auto _ : state) {
    Calculate(fields);
    benchmark::ClobberMemory();
  }
}
BENCHMARK_CAPTURE(BM_Calculate, earth, biEarth, "6371");
BENCHMARK_CAPTURE(BM_Calculate, moon, biMoon, "1737.4");

// A command that stops at its first field: the cost of showing a bad input.
void BM_CalculateRefused(benchmark::State& state) {
  PlainFields fields;
  fields.Set(Edit13, "abc");
  for (auto _ : state) {
    try {
      Calculate(fields);
    } catch (const Exception& failure) {
      benchmark::DoNotOptimize(&failure);
    }
  }
}
BENCHMARK(BM_CalculateRefused);

}  // namespace

int main(int argc, char** argv) {
  // The program's own start-up mode; every figure is taken in it. The texts
  // above are written with ".", whatever the regional settings say.
  ResetArithmetic();
  DecimalPointChar = '.';
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
