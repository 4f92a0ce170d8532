// Runs ComputeTransfer and ParseFixed4 over pseudo-random inputs and prints
// one line per case: the inputs, then the outcome (the failure kind, or every
// result as a count and as its bit image). Built once on each backend
// (core_cases_x87, core_cases_soft); core_diff runs both and compares.
//
//   core_cases --transfer N --parse M [--seed S]
//
// Lines:  T <index> <inputs> | <kind> | <counts> | <bits>
//         P <index> <text as hex> | <kind> | <count>
// where <kind> is "ok" or the failure's ClassName, and a count that cannot be
// shown is the ClassName of its failure.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "calc/bodies.h"
#include "calc/transfer.h"
#include "convert/arithmetic.h"
#include "convert/fixed4.h"

namespace {

std::mt19937_64 rng;

std::uint64_t Below(std::uint64_t n) { return n == 0 ? 0 : rng() % n; }
bool OneIn(unsigned n) { return Below(n) == 0; }

// A count of any magnitude from 1 to 2^63 - 1, roughly log-uniform, either sign.
TFixed4 WideCount() {
  const int bits = static_cast<int>(Below(64));
  std::uint64_t magnitude = bits == 0 ? 0 : (rng() >> (64 - bits));
  if (magnitude > static_cast<std::uint64_t>(INT64_MAX)) magnitude = INT64_MAX;
  const auto count = static_cast<TFixed4>(magnitude);
  return OneIn(2) ? -count : count;
}

TFixed4 Altitude(double radius) {
  switch (Below(8)) {
    case 0: return WideCount();
    case 1: return -static_cast<TFixed4>(radius / 1000 * 10000) + static_cast<TFixed4>(Below(3)) - 1;  // r near 0
    case 2: return static_cast<TFixed4>(Below(100000)) * 10000;                                        // whole km
    case 3: return static_cast<TFixed4>(Below(20000000000000ull));                                     // up to 2e9 km
    default: return static_cast<TFixed4>(Below(1000000000ull)) - 10000000;  // near the surface
  }
}

TFixed4 Angle() {
  switch (Below(6)) {
    case 0: return WideCount();
    case 1: return (static_cast<TFixed4>(Below(2 * 10000 + 1)) - 10000) * 900000;  // multiples of 90 degrees up to 10^6
    case 2: return static_cast<TFixed4>(Below(20000000001ull)) - 10000000000;      // within 10^6 degrees
    default: return static_cast<TFixed4>(Below(3600001)) - 1800000;                // within 180 degrees
  }
}

TFixed4 ExhaustVelocity() {
  switch (Below(8)) {
    case 0: return WideCount();
    case 1: return 0;
    case 2: return static_cast<TFixed4>(Below(200)) - 100;       // tiny, either sign
    case 3: return -static_cast<TFixed4>(Below(100000000));      // negative
    default: return static_cast<TFixed4>(Below(100000000)) + 1;  // up to 10 km/s
  }
}

void PrintCount(const Extended& value) {
  try {
    std::printf(" %" PRId64, ToFixed4(value));
  } catch (const Exception& failure) {
    std::printf(" %s", failure.ClassName());
  }
}

std::uint64_t BitsOf(double d) {
  std::uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

void TransferCase(long index) {
  const TBody& body = BodyTable[Below(kBodyCount)];
  TTransferInput in{};
  in.Radius = body.Radius;
  in.Mu = body.Mu;
  in.H1 = Altitude(in.Radius);
  in.H2 = OneIn(6) ? in.H1 : Altitude(in.Radius);
  in.I1 = Angle();
  in.I2 = OneIn(6) ? in.I1 : (OneIn(6) ? in.I1 - 1800000 : Angle());
  in.ExhaustVelocity = ExhaustVelocity();
  std::printf("T %ld %" PRId64 " %" PRId64 " %" PRId64 " %" PRId64 " %" PRId64 " %.17g %.17g |", index, in.H1, in.H2,
              in.I1, in.I2, in.ExhaustVelocity, in.Radius, in.Mu);
  TTransferResult r;
  try {
    r = ComputeTransfer(in);
  } catch (const Exception& failure) {
    std::printf(" %s\n", failure.ClassName());
    return;
  }
  using arith::Widen;
  const double doubles[] = {r.V1, r.V2, r.DV1, r.DV2, r.DVSum, r.TransferTime, r.DVPlane, r.Propellant};
  const Extended extendeds[] = {r.TransferHours, r.TransferDays, r.DVTotal};
  std::printf(" ok |");
  for (double d : doubles) PrintCount(Widen(d));
  for (const Extended& e : extendeds) PrintCount(e);
  std::printf(" |");
  for (double d : doubles) std::printf(" %016" PRIX64, BitsOf(d));
  for (const Extended& e : extendeds) std::printf(" %04X%016" PRIX64, e.signExponent, e.significand);
  std::printf("\n");
}

std::string Digits(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('0' + Below(10));
  return s;
}

// Mostly well-formed numbers with long digit strings and large exponents,
// where the rounding of every step counts; some texts of random characters.
std::string NumberText() {
  if (OneIn(10)) {
    static const char alphabet[] = "0123456789.,eE+- x";
    std::string s;
    for (int n = static_cast<int>(Below(12)); n > 0; --n) s += alphabet[Below(sizeof alphabet - 1)];
    return s;
  }
  std::string s(Below(3), ' ');
  if (OneIn(3)) s += OneIn(2) ? '-' : '+';
  if (OneIn(8)) {
    s += OneIn(2) ? "922337203685477" : "92233720368547";
    s += '.' + Digits(static_cast<int>(Below(8)));
  } else {
    s += Digits(static_cast<int>(OneIn(4) ? Below(26) : Below(16)));
    if (!OneIn(4)) s += '.' + Digits(static_cast<int>(Below(26)));
  }
  if (s.find_first_of("0123456789") == std::string::npos) s += Digits(1 + static_cast<int>(Below(3)));
  if (OneIn(3)) {
    s += OneIn(2) ? 'e' : 'E';
    if (OneIn(2)) s += OneIn(2) ? '-' : '+';
    const int exponent = OneIn(3) ? static_cast<int>(Below(600)) : static_cast<int>(Below(30));
    s += std::to_string(exponent);
  }
  s += std::string(Below(2), ' ');
  return s;
}

void ParseCase(long index) {
  const std::string text = NumberText();
  std::printf("P %ld ", index);
  for (unsigned char c : text) std::printf("%02X", c);
  std::printf(" |");
  try {
    const TFixed4 count = ParseFixed4(text);
    std::printf(" ok | %" PRId64 "\n", count);
  } catch (const Exception& failure) {
    std::printf(" %s\n", failure.ClassName());
  }
}

}  // namespace

int main(int argc, char** argv) {
  long transfers = 0, parses = 0;
  unsigned long seed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--transfer")) transfers = std::atol(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--parse")) parses = std::atol(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--seed")) seed = std::strtoul(argv[i + 1], nullptr, 10);
  }
  rng.seed(seed);
  ResetArithmetic();
  DeriveMu();
  for (long i = 0; i < transfers; ++i) TransferCase(i);
  for (long i = 0; i < parses; ++i) ParseCase(i);
  return 0;
}
