// Runs the same operands through the x87 backend (fpu) and the software
// backend (fpu_soft) and reports every difference in result bits or flags.
//
//   fpu_diff [--count N] [--seed S] [--op NAME]... [--all-roundings] [--show K]
//
// N operand sets per operation (default 100000), drawn from a generator that
// favours the encodings and exponents where arithmetic goes wrong: zeros,
// denormals, pseudo-denormals, unnormals, infinities, NaNs, the ends of the
// exponent range, operands that cancel or straddle a rounding boundary.
// With --all-roundings every operation that follows the rounding control
// runs under each of the four directions. Sine and Exp2Minus1 may differ
// from the x87 in the last place of the significand: the software rounds them
// correctly, the x87 not always. Such differences are counted apart and do
// not fail the run. Exit status 0 when nothing else differs.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "convert/fpu/fpu.h"
#include "convert/fpu/fpu_soft.h"

namespace {

using fpu::Flags;

std::mt19937_64 rng;

std::uint64_t Bits() { return rng(); }
std::uint64_t Below(std::uint64_t n) { return n == 0 ? 0 : rng() % n; }
bool OneIn(unsigned n) { return Below(n) == 0; }

std::uint64_t Significand() {
  switch (Below(8)) {
    case 0: return ~0ull;                                     // all ones
    case 1: return 1ull << 63;                                // a power of two
    case 2: return (1ull << 63) | (1ull << Below(63));        // two bits
    case 3: return ~0ull << Below(64);                        // ones then zeros
    case 4: return (1ull << 63) | ((1ull << Below(63)) - 1);  // a run of low ones
    default: return Bits() | (1ull << 63);
  }
}

std::uint16_t Exponent() {
  switch (Below(10)) {
    case 0: return static_cast<std::uint16_t>(Below(70));           // near the bottom
    case 1: return static_cast<std::uint16_t>(0x7FFF - Below(70));  // near the top
    case 2: return static_cast<std::uint16_t>(16383 - 70 + Below(140));
    default: return static_cast<std::uint16_t>(Below(0x7FFF) + 1);
  }
}

Extended Special() {
  const std::uint16_t sign = OneIn(2) ? 0x8000 : 0;
  auto make = [&](std::uint64_t s, std::uint16_t e) { return Extended{s, static_cast<std::uint16_t>(e | sign)}; };
  switch (Below(10)) {
    case 0: return make(0, 0);                                                         // zero
    case 1: return make(Significand() >> (1 + Below(63)), 0);                          // denormal
    case 2: return make(Significand(), 0);                                             // pseudo-denormal
    case 3: return make(OneIn(8) ? 0 : Significand() >> (1 + Below(63)), Exponent());  // unnormal, pseudo-zero
    case 4: return make(1ull << 63, 0x7FFF);                                           // infinity
    case 5: return make((3ull << 62) | (Bits() >> (2 + Below(62))), 0x7FFF);           // quiet NaN
    case 6: return make((1ull << 63) | (Bits() >> (2 + Below(62))) | 1, 0x7FFF);       // signalling NaN
    case 7: return make(Bits() >> 1, 0x7FFF);                                          // pseudo-NaN/infinity
    case 8: return make(0xC000000000000000ull, 0x7FFF);                                // the default NaN
    default: return make(1ull << 63, 1);                                               // the smallest normal
  }
}

Extended Operand() {
  if (OneIn(6)) return Special();
  return Extended{Significand(), static_cast<std::uint16_t>(Exponent() | (OneIn(2) ? 0x8000 : 0))};
}

// A second operand close to the first, so that sums cancel, products and
// quotients land at the ends of the range and ties occur.
Extended Partner(Extended a) {
  if (OneIn(3)) return Operand();
  Extended b = a;
  switch (Below(6)) {
    case 0: b.significand += Below(5) - 2; break;
    case 1: b.signExponent ^= 0x8000; break;
    case 2:
      b.signExponent =
          static_cast<std::uint16_t>((b.signExponent & 0x8000) | ((b.signExponent + Below(140) - 70) & 0x7FFF));
      break;
    case 3:  // reflected exponent: products near 1, quotients near the ends
      b.signExponent =
          static_cast<std::uint16_t>((Bits() & 0x8000) | ((0x7FFE - (a.signExponent & 0x7FFF) + Below(5)) & 0x7FFF));
      break;
    case 4:
      b.significand = Significand();
      b.signExponent ^= static_cast<std::uint16_t>(Bits() & 0x8000);
      break;
    default: b = Operand(); break;
  }
  return b;
}

double RandomDouble() {
  std::uint64_t bits;
  switch (Below(6)) {
    case 0: bits = Bits() & 0x800FFFFFFFFFFFFFull; break;                            // denormal or zero
    case 1: bits = (Bits() & 0x800FFFFFFFFFFFFFull) | 0x7FF0000000000000ull; break;  // infinity, NaN
    default: bits = Bits(); break;
  }
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// An extended value near the double range's ends and the ties of double rounding.
Extended DoubleEdge() {
  Extended a = Operand();
  if (OneIn(2)) {
    const int e = OneIn(2) ? 0x3C00 - static_cast<int>(Below(70)) : 0x43FE + static_cast<int>(Below(4)) - 2;
    a.signExponent = static_cast<std::uint16_t>((a.signExponent & 0x8000) | e);
  }
  if (OneIn(2)) a.significand = (a.significand & ~0x7FFull) | (OneIn(2) ? 0x400 : Below(0x800));
  return a;
}

// Values to round to integers: around 2^63 and the small integers and halves.
Extended IntegerEdge() {
  Extended a = Operand();
  if (OneIn(3)) return a;
  const int e = 16383 + static_cast<int>(Below(68)) - 2;
  a.signExponent = static_cast<std::uint16_t>((a.signExponent & 0x8000) | e);
  if (OneIn(2)) {
    const int fraction = 16383 + 63 - e;
    if (fraction > 0 && fraction < 64) a.significand = (a.significand & (~0ull << fraction)) | (1ull << (fraction - 1));
  }
  return a;
}

// The x87's pi/2 times 2^65.
constexpr unsigned __int128 kHalfPi66 = (static_cast<unsigned __int128>(3) << 64) | 0x243F6A8885A308D3ull;

Extended SineArgument() {
  if (OneIn(8)) return Operand();
  Extended a{Significand(), static_cast<std::uint16_t>(16383 - 40 + Below(40 + 63))};
  if (OneIn(3)) {  // within a few units of the last place of a multiple of pi66/2
    unsigned __int128 m = kHalfPi66 * (1 + Below(1ull << Below(62)));
    m += Below(1ull << Below(64));
    int e = 16383 - 65 + 127;
    while (!(m >> 127)) {
      m <<= 1;
      --e;
    }
    a = Extended{static_cast<std::uint64_t>(m >> 64), static_cast<std::uint16_t>(e)};
  }
  if (OneIn(2)) a.signExponent |= 0x8000;
  return a;
}

Extended Exp2Argument() {
  if (OneIn(10)) return Special();
  Extended a{Significand(), static_cast<std::uint16_t>(16383 - 1 - Below(OneIn(4) ? 16383 : 70))};
  if (OneIn(20)) a = Extended{1ull << 63, 16383};
  if (OneIn(2)) a.signExponent |= 0x8000;
  return a;
}

Extended ScaleFactor() {
  if (OneIn(6)) return Special();
  if (OneIn(6)) return Operand();
  const std::int64_t n = static_cast<std::int64_t>(Below(70000)) - 35000;
  Flags f;
  Extended e = fpu::FromInt64(n);
  if (OneIn(3)) e = fpu::Add(e, Extended{0xC000000000000000ull, 16382}, f);  // + 0.75
  return e;
}

struct Outcome {
  std::uint64_t bits;
  std::uint16_t exponent;  // 0 for 64-bit results, which have none
  Flags flags;
  bool operator==(const Outcome&) const = default;
};

Outcome Of(Extended r, Flags f) { return {r.significand, r.signExponent, f}; }
Outcome Of(double r, Flags f) {
  std::uint64_t b;
  std::memcpy(&b, &r, sizeof b);
  return {b, 0, f};
}
Outcome Of(std::int64_t r, Flags f) { return {static_cast<std::uint64_t>(r), 0, f}; }

struct Operation {
  const char* name;
  bool followsRounding;
  std::function<std::vector<Extended>()> operands;
  std::function<Outcome(const std::vector<Extended>&, bool soft)> run;
  bool correctlyRounded = false;  // where the x87 is not: last-place differences are expected
};

// An operation of both units on operands that gen draws; run(x, soft)
// computes it on the software unit or on the x87.
Operation Binary(const char* name, Extended (*gen)(), Extended (*soft)(Extended, Extended, Flags&),
                 Extended (*hard)(Extended, Extended, Flags&)) {
  return {name, true,
          [gen] {
            Extended a = gen();
            return std::vector<Extended>{a, Partner(a)};
          },
          [soft, hard](const std::vector<Extended>& x, bool useSoft) {
            Flags f;
            Extended r = useSoft ? soft(x[0], x[1], f) : hard(x[0], x[1], f);
            return Of(r, f);
          }};
}
template <class Result>
Operation Unary(const char* name, Extended (*gen)(), bool rounds, Result (*soft)(Extended, Flags&),
                Result (*hard)(Extended, Flags&)) {
  return {name, rounds, [gen] { return std::vector<Extended>{gen()}; },
          [soft, hard](const std::vector<Extended>& x, bool useSoft) {
            Flags f;
            Result r = useSoft ? soft(x[0], f) : hard(x[0], f);
            return Of(r, f);
          }};
}
#define BINARY(NAME, GEN) Binary(#NAME, GEN, fpu_soft::NAME, fpu::NAME)
#define UNARY(NAME, GEN, ROUNDS) Unary(#NAME, GEN, ROUNDS, fpu_soft::NAME, fpu::NAME)

Operation Transcendental(Operation op) {
  op.correctlyRounded = true;
  return op;
}

std::vector<Operation> Operations() {
  return {
      BINARY(Add, Operand),
      BINARY(Sub, Operand),
      BINARY(Mul, Operand),
      BINARY(Div, Operand),
      UNARY(Sqrt, Operand, true),
      UNARY(RoundToInt, IntegerEdge, true),
      UNARY(ToInt64, IntegerEdge, true),
      UNARY(ToDouble, DoubleEdge, true),
      Transcendental(UNARY(Sine, SineArgument, false)),
      Transcendental(UNARY(Exp2Minus1, Exp2Argument, false)),
      Operation{"Scale", true,
                [] {
                  const Extended a = Operand();
                  return std::vector<Extended>{a, ScaleFactor()};
                },
                [](const std::vector<Extended>& x, bool soft) {
                  Flags f;
                  Extended r = soft ? fpu_soft::Scale(x[0], x[1], f) : fpu::Scale(x[0], x[1], f);
                  return Of(r, f);
                }},
      Operation{"FromDouble", false,
                [] {
                  const double d = RandomDouble();
                  Extended carrier;
                  std::memcpy(&carrier.significand, &d, sizeof d);
                  return std::vector<Extended>{carrier};
                },
                [](const std::vector<Extended>& x, bool soft) {
                  double d;
                  std::memcpy(&d, &x[0].significand, sizeof d);
                  if (soft) fpu_soft::ClearConditions();
                  else fpu::ClearConditions();
                  Extended r = soft ? fpu_soft::FromDouble(d) : fpu::FromDouble(d);
                  const Flags sticky = (soft ? fpu_soft::StoreStatusWord() : fpu::StoreStatusWord()) & 0x3F;
                  return Of(r, sticky);
                }},
      Operation{"FromInt64", false,
                [] {
                  const Extended n{Bits() >> Below(64), 0};
                  return std::vector<Extended>{n};
                },
                [](const std::vector<Extended>& x, bool soft) {
                  const auto n = static_cast<std::int64_t>(x[0].significand) * (x[0].significand & 1 ? -1 : 1);
                  return Of(soft ? fpu_soft::FromInt64(n) : fpu::FromInt64(n), 0);
                }},
  };
}

void Print(const char* label, const Outcome& o) {
  std::printf("    %s %04X %016" PRIX64 " flags %02X\n", label, o.exponent, o.bits, o.flags);
}

bool OneUlpApart(const Outcome& a, const Outcome& b) {
  if (a.flags != b.flags || a.exponent != b.exponent) {
    // 1 ulp across a power of two
    const bool carry = (a.exponent + 1 == b.exponent || b.exponent + 1 == a.exponent) && a.flags == b.flags;
    return carry && ((a.bits == ~0ull && b.bits == 1ull << 63) || (b.bits == ~0ull && a.bits == 1ull << 63));
  }
  return a.bits - b.bits == 1 || b.bits - a.bits == 1;
}

}  // namespace

int main(int argc, char** argv) {
  long count = 100000;
  unsigned long seed = 1;
  int show = 5;
  bool allRoundings = false;
  std::vector<std::string> only;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--count" && i + 1 < argc) count = std::atol(argv[++i]);
    else if (arg == "--seed" && i + 1 < argc) seed = std::strtoul(argv[++i], nullptr, 10);
    else if (arg == "--show" && i + 1 < argc) show = std::atoi(argv[++i]);
    else if (arg == "--op" && i + 1 < argc) only.emplace_back(argv[++i]);
    else if (arg == "--all-roundings") allRoundings = true;
    else {
      std::fprintf(stderr, "usage: fpu_diff [--count N] [--seed S] [--op NAME]... [--all-roundings] [--show K]\n");
      return 2;
    }
  }
  rng.seed(seed);
  long failures = 0;
  for (const Operation& op : Operations()) {
    if (!only.empty() && std::find(only.begin(), only.end(), op.name) == only.end()) continue;
    const int roundings = allRoundings && op.followsRounding ? 4 : 1;
    for (int rc = 0; rc < roundings; ++rc) {
      const std::uint16_t mode = static_cast<std::uint16_t>(0x037F | (rc << 10));
      long differences = 0, lastPlace = 0;
      for (long n = 0; n < count; ++n) {
        const std::vector<Extended> x = op.operands();
        fpu::Initialize(mode);
        fpu_soft::Initialize(mode);
        const Outcome hard = op.run(x, false);
        const Outcome soft = op.run(x, true);
        if (hard == soft) continue;
        if (op.correctlyRounded && OneUlpApart(hard, soft)) {
          ++lastPlace;
          continue;
        }
        if (differences++ < show) {
          std::printf("  %s rounding %d:", op.name, rc);
          for (const Extended& e : x) std::printf(" %04X %016" PRIX64, e.signExponent, e.significand);
          std::printf("\n");
          Print("x87 ", hard);
          Print("soft", soft);
        }
      }
      fpu::Initialize(0x037F);
      std::printf("%-11s rounding %d: %ld cases, %ld differences", op.name, rc, count, differences);
      if (lastPlace) std::printf(", %ld in the last place only", lastPlace);
      std::printf("\n");
      failures += differences;
    }
  }
  return failures == 0 ? 0 : 1;
}
