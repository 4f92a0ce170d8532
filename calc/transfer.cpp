#include "calc/transfer.h"

#include "convert/arithmetic.h"

namespace {

using arith::Abs;
using arith::Add;
using arith::Div;
using arith::Mul;
using arith::Negate;
using arith::Sine;
using arith::Sqrt;
using arith::Store;
using arith::Sub;
using arith::Widen;
using fpu::ExactInteger;

constexpr Extended k1 = ExactInteger(1);
constexpr Extended k2 = ExactInteger(2);
constexpr Extended k24 = ExactInteger(24);
constexpr Extended k60 = ExactInteger(60);
constexpr Extended k100 = ExactInteger(100);
constexpr Extended k180 = ExactInteger(180);
constexpr Extended k1000 = ExactInteger(1000);
constexpr Extended k10000 = ExactInteger(10000);

Extended Count(TFixed4 value) { return Widen(value); }

// Speed on the transfer ellipse at radius r: sqrt((2 / r - k) * mu).
Extended EllipseSpeed(double r, Extended k, double mu) {
  return Sqrt(Mul(Sub(Div(k2, Widen(r)), k), Widen(mu)));
}

}  // namespace

TTransferResult ComputeTransfer(const TTransferInput& in) {
  TTransferResult out;

  // Unit conversion.
  const Extended q = Div(Widen(Pi6), k180);
  const double i1 = Store(Div(Mul(Count(in.I1), q), k10000));
  const double i2 = Store(Div(Mul(Count(in.I2), q), k10000));
  const double ve = Store(Div(Count(in.ExhaustVelocity), k10000));
  const double h1 = Store(Div(Mul(Count(in.H1), k1000), k10000));
  const double h2 = Store(Div(Mul(Count(in.H2), k1000), k10000));

  // Orbits.
  const double r1 = Store(Add(Widen(h1), Widen(in.Radius)));
  const double r2 = Store(Add(Widen(h2), Widen(in.Radius)));
  out.V1 = Store(Sqrt(Div(Widen(in.Mu), Widen(r1))));
  out.V2 = Store(Sqrt(Div(Widen(in.Mu), Widen(r2))));

  // Hohmann transfer.
  const Extended radiiSum = Add(Widen(r1), Widen(r2));
  const Extended k = Div(k2, radiiSum);
  out.DV1 = Store(Sub(EllipseSpeed(r1, k, in.Mu), Widen(out.V1)));
  out.DV2 = Store(Sub(Widen(out.V2), EllipseSpeed(r2, k, in.Mu)));
  out.DVSum = Store(Add(Widen(out.DV1), Widen(out.DV2)));
  const Extended a = Div(radiiSum, k2);
  out.TransferTime = Store(Mul(Sqrt(Div(Mul(Mul(a, a), a), Widen(in.Mu))), Pi7));

  // Plane turn: w * sin d / sin(Pi6 / 2 - d / 2), the smaller speed as w.
  const double w = out.V2 <= out.V1 ? out.V2 : out.V1;
  const Extended d = Abs(Sub(Widen(i1), Widen(i2)));
  const Extended s = Mul(Sine(d), Widen(w));
  const Extended c = Sine(Sub(Div(Widen(Pi6), k2), Div(d, k2)));
  out.DVPlane = Store(Div(s, c));

  // Total and propellant.
  out.DVTotal = Add(Abs(Widen(out.DVPlane)), Abs(Widen(out.DVSum)));
  const Extended x = Negate(Div(out.DVTotal, Widen(ve)));
  const Extended e = arith::Exp(x);
  out.Propellant = Store(Mul(Sub(k1, e), k100));

  // Times.
  out.TransferHours = Div(Div(Widen(out.TransferTime), k60), k60);
  out.TransferDays = Div(out.TransferHours, k24);
  return out;
}
