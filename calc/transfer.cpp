/*
 * Computes a two-burn transfer between circular orbits with a plane change, turning fixed-point
 * inputs into speeds, times and propellant share. The formula is written once over a step set, and
 * both entry points instantiate it. Inputs are scaled to radians and metres first; later stages
 * then read back doubles stored by earlier ones.
 */
#include "calc/transfer.h"

#include "convert/arithmetic.h"
#include "convert/arithmetic_batch.h"

namespace {

using fpu::ExactInteger;

constexpr Extended k1 = ExactInteger(1);
constexpr Extended k2 = ExactInteger(2);
constexpr Extended k24 = ExactInteger(24);
constexpr Extended k60 = ExactInteger(60);
constexpr Extended k100 = ExactInteger(100);
constexpr Extended k180 = ExactInteger(180);
constexpr Extended k1000 = ExactInteger(1000);
constexpr Extended k10000 = ExactInteger(10000);

template <class A>
TTransferResult Transfer(const TTransferInput& in) {
  using V = typename A::Value;
  constexpr V one = A::Constant(k1), two = A::Constant(k2), pi7 = A::Constant(Pi7);
  auto count = [](TFixed4 value) { return A::Widen(value); };
  // Speed on the transfer ellipse at radius r: sqrt((2 / r - k) * mu).
  auto ellipseSpeed = [](double r, V k, double mu) {
    return A::Sqrt(A::Mul(A::Sub(A::Div(A::Constant(k2), A::Widen(r)), k), A::Widen(mu)));
  };
  TTransferResult out;

  // Unit conversion.
  const V q = A::Div(A::Widen(Pi6), A::Constant(k180));
  // TFixed4 counts ten-thousandths, so 52 degrees arrives as 520000 and the final division removes
  // that scale.
  const double i1 = A::Store(A::Div(A::Mul(count(in.I1), q), A::Constant(k10000)));
  const double i2 = A::Store(A::Div(A::Mul(count(in.I2), q), A::Constant(k10000)));
  const double ve = A::Store(A::Div(count(in.ExhaustVelocity), A::Constant(k10000)));
  // 100 km arrives as 1000000, and 1000000 * 1000 / 10000 gives 100000 m.
  const double h1 = A::Store(A::Div(A::Mul(count(in.H1), A::Constant(k1000)), A::Constant(k10000)));
  const double h2 = A::Store(A::Div(A::Mul(count(in.H2), A::Constant(k1000)), A::Constant(k10000)));

  // Orbits.
  const double r1 = A::Store(A::Add(A::Widen(h1), A::Widen(in.Radius)));
  const double r2 = A::Store(A::Add(A::Widen(h2), A::Widen(in.Radius)));
  out.V1 = A::Store(A::Sqrt(A::Div(A::Widen(in.Mu), A::Widen(r1))));
  out.V2 = A::Store(A::Sqrt(A::Div(A::Widen(in.Mu), A::Widen(r2))));

  // Hohmann transfer.
  const V radiiSum = A::Add(A::Widen(r1), A::Widen(r2));
  // k is the reciprocal of the semi-major axis a, which makes ellipseSpeed the vis-viva equation.
  const V k = A::Div(two, radiiSum);
  out.DV1 = A::Store(A::Sub(ellipseSpeed(r1, k, in.Mu), A::Widen(out.V1)));
  out.DV2 = A::Store(A::Sub(A::Widen(out.V2), ellipseSpeed(r2, k, in.Mu)));
  // Descending (r1 > r2) makes both burns negative, so they never cancel here and the total can
  // take the magnitude of the sum.
  out.DVSum = A::Store(A::Add(A::Widen(out.DV1), A::Widen(out.DV2)));
  const V a = A::Div(radiiSum, two);
  out.TransferTime = A::Store(A::Mul(A::Sqrt(A::Div(A::Mul(A::Mul(a, a), a), A::Widen(in.Mu))), pi7));

  // Plane turn: w * sin d / sin(Pi6 / 2 - d / 2), the smaller speed as w.
  const double w = out.V2 <= out.V1 ? out.V2 : out.V1;
  // Since sin d / cos(d / 2) = 2 sin(d / 2), a 60 degree turn costs about w itself.
  const V d = A::Abs(A::Sub(A::Widen(i1), A::Widen(i2)));
  const V s = A::Mul(A::Sine(d), A::Widen(w));
  const V c = A::Sine(A::Sub(A::Div(A::Widen(Pi6), two), A::Div(d, two)));
  out.DVPlane = A::Store(A::Div(s, c));

  // Total and propellant.
  const V total = A::Add(A::Abs(A::Widen(out.DVPlane)), A::Abs(A::Widen(out.DVSum)));
  out.DVTotal = A::Result(total);
  const V x = A::Negate(A::Div(total, A::Widen(ve)));
  const V e = A::Exp(x);
  // With total 59.9453 and ve 3300, x is about -0.018165 and the share about 1.8001.
  out.Propellant = A::Store(A::Mul(A::Sub(one, e), A::Constant(k100)));

  // Times.
  const V hours = A::Div(A::Div(A::Widen(out.TransferTime), A::Constant(k60)), A::Constant(k60));
  out.TransferHours = A::Result(hours);
  out.TransferDays = A::Result(A::Div(hours, A::Constant(k24)));
  return out;
}

}  // namespace

TTransferResult ComputeTransfer(const TTransferInput& in) {
  // Transfer writes only its local result, so Batched can safely discard a failed run and repeat
  // it with checked steps.
  return arith::Batched([&](auto steps) { return Transfer<decltype(steps)>(in); });
}

TTransferResult ComputeTransferStepwise(const TTransferInput& in) { return Transfer<arith::CheckedSteps>(in); }
