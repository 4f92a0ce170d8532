// The arithmetic of one manoeuvre: a Hohmann transfer between two circular
// orbits, the turn of the orbit plane, and the propellant share by the
// rocket equation.
//
// The order of the operations and the values kept as doubles (i1, i2, ve,
// h1, h2, r1, r2 and the eight double results) are fixed, since they decide
// the last digit shown. Every other intermediate stays in extended. Pi
// enters only as Pi6 (the double nearest 3.141593) and Pi7 (the extended
// nearest 3.1415926).
//
// ComputeTransfer either returns every result or throws the failure of the
// first failing step (EZeroDivide, EInvalidOp or EOverflow), e.g. an orbit
// radius of exactly 0 is EZeroDivide, a negative one EInvalidOp.
//
//   Earth, H1 100 km, H2 200 km, I1 = I2 = 52 deg, ve 3300 m/s:
//   DV1 -> "30.0301", DV2 -> "29.9152", TransferTime -> "2620.4405",
//   Propellant -> "1.8001" once shown with four decimals.
#pragma once

#include "convert/fixed4.h"
#include "convert/fpu/fpu.h"

inline constexpr double Pi6 = 3.141593;
inline constexpr Extended Pi7{0xC90FDA6896C24EC5ull, 0x4000};

struct TTransferInput {
  TFixed4 H1;               // km
  TFixed4 H2;               // km
  TFixed4 I1;               // degrees
  TFixed4 I2;               // degrees
  TFixed4 ExhaustVelocity;  // m/s
  double Radius;            // m
  double Mu;                // m^3/s^2
};

struct TTransferResult {
  double V1;               // m/s
  double V2;               // m/s
  double DV1;              // m/s
  double DV2;              // m/s
  double DVSum;            // m/s
  double TransferTime;     // s
  Extended TransferHours;  // h
  Extended TransferDays;   // days
  double DVPlane;          // m/s
  Extended DVTotal;        // m/s, |DVPlane| + |DVSum|
  double Propellant;       // per cent of the starting mass
};

TTransferResult ComputeTransfer(const TTransferInput& input);

// The same computation with each step checked as it runs, throwing at the
// first failing step. ComputeTransfer does not call it: it runs its steps as
// one batch and, only once the batch has failed, runs the same computation
// with checked steps itself (arith::Batched). Both give the same bits and the
// same failure; the tests hold them against each other through this entry.
TTransferResult ComputeTransferStepwise(const TTransferInput& input);
