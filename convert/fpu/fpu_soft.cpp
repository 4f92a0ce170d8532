// The software implementation of fpu.h, for processors without an x87 unit.
//
// It gives the results and flags that the x87 gives for the same operands,
// bit for bit, in the mode the system runs (everything masked, round to
// nearest with ties to even, 64-bit significand): rounding once from the
// exact value, tininess detected after rounding and underflow flagged only
// when the tiny result is also inexact, the denormal-operand flag for
// denormal and pseudo-denormal operands, unnormals, pseudo-infinities and
// pseudo-NaNs refused as invalid with the default NaN, and NaN operands
// passed on as the x87 passes them.
//
// The control word and the status are emulated per thread. Supported and not:
// - rounding control: all four directions for +, -, *, /, sqrt, the
//   conversions, RoundToInt and Scale; Sine and Exp2Minus1 always round to
//   nearest;
// - precision control is ignored: every result has a 64-bit significand;
// - unmasking an exception traps nothing: the flag is raised and the masked
//   result delivered, and the status word shows the pending exception
//   (bits 7 and 15) as the x87 does before it would trap;
// - the status word holds only the condition flags (and those two bits):
//   the condition codes C0 to C3 and the stack top read 0, and a stack fault
//   never happens, since no register stack exists.
//
// Sine reduces its argument by the x87's own 66-bit approximation of pi, so
// that large angles give the processor's answer, then rounds the sine (or
// cosine) of the exactly reduced argument correctly. Exp2Minus1 rounds 2^a - 1
// correctly; outside -1 <= a <= 1, where the x87 leaves the result undefined,
// it hands the operand back flagged inexact, as the processors in use do.
// Both round from a 128-bit approximation good to about 2^-120 relative,
// which decides every case but one lying that close to a rounding boundary.
// The x87's own results are within one unit in the last place and differ
// from these now and then (about 0.6% of sines, 1.7% of 2^a - 1).
//
// Compiled with MANEVR_FPU_NAMESPACE set, the same code lives in another
// namespace, so that it can sit beside the x87 backend in one program.
#include <bit>
#include <cstring>
#include <utility>

#include "convert/fpu/fpu.h"

#ifndef MANEVR_FPU_NAMESPACE
#define MANEVR_FPU_NAMESPACE fpu
#endif

namespace MANEVR_FPU_NAMESPACE {

using namespace ::fpu;

namespace {

using u128 = unsigned __int128;
using i64 = std::int64_t;
using u64 = std::uint64_t;

constexpr int kBias = 16383;
constexpr std::uint16_t kSignBit = 0x8000;
constexpr std::uint16_t kMaxExponent = 0x7FFF;
constexpr u64 kIntegerBit = 1ull << 63;
constexpr u64 kQuietBit = 1ull << 62;
constexpr Extended kDefaultNaN{0xC000000000000000ull, 0xFFFF};
constexpr std::uint16_t kInitialControlWord = 0x037F;
constexpr std::uint16_t kErrorSummary = 0x0080;
constexpr std::uint16_t kBusy = 0x8000;

thread_local std::uint16_t controlWord = kInitialControlWord;
thread_local std::uint16_t stickyConditions = 0;

enum class Rounding { kNearest = 0, kDown = 1, kUp = 2, kTowardZero = 3 };

Rounding CurrentRounding() { return static_cast<Rounding>((controlWord >> 10) & 3); }

int LeadingZeros(u128 m) {
  const u64 high = static_cast<u64>(m >> 64);
  return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<u64>(m));
}

// An operand taken apart. A finite non-zero magnitude is
// significand * 2^(exponent - 63) with the significand's top bit set.
enum class Kind { kZero, kFinite, kInfinity, kNaN, kUnsupported };
struct Value {
  Kind kind;
  bool negative;
  int exponent;
  u64 significand;
  bool denormal;   // denormal or pseudo-denormal encoding
  bool signaling;  // a NaN without its quiet bit
};

Value Unpack(Extended x) {
  Value v{Kind::kFinite, (x.signExponent & kSignBit) != 0, 0, x.significand, false, false};
  const int field = x.signExponent & kMaxExponent;
  const bool integerBit = (x.significand & kIntegerBit) != 0;
  if (field == 0) {
    if (x.significand == 0) {
      v.kind = Kind::kZero;
      return v;
    }
    // Denormals and pseudo-denormals both take the smallest normal exponent.
    const int shift = std::countl_zero(x.significand);
    v.significand <<= shift;
    v.exponent = 1 - kBias - shift;
    v.denormal = true;
  } else if (!integerBit) {
    v.kind = Kind::kUnsupported;  // unnormal, pseudo-zero, pseudo-infinity, pseudo-NaN
  } else if (field == kMaxExponent) {
    const bool fraction = (x.significand & ~kIntegerBit) != 0;
    v.kind = fraction ? Kind::kNaN : Kind::kInfinity;
    v.signaling = fraction && (x.significand & kQuietBit) == 0;
  } else {
    v.exponent = field - kBias;
  }
  return v;
}

constexpr Extended Infinity(bool negative) {
  return Extended{kIntegerBit, static_cast<std::uint16_t>(kMaxExponent | (negative ? kSignBit : 0))};
}
constexpr Extended Zero(bool negative) { return Extended{0, static_cast<std::uint16_t>(negative ? kSignBit : 0)}; }
constexpr Extended Quiet(Extended nan) {
  nan.significand |= kQuietBit;
  return nan;
}

// Drops the lowest `drop` bits of m (the bits below m are zero, or some are
// not when `sticky`), rounding in `mode`. The kept value may carry into one
// more bit.
struct Rounded {
  u128 kept;
  bool inexact;
};
Rounded RoundBits(u128 m, int drop, bool sticky, bool negative, Rounding mode) {
  u128 kept;
  bool roundBit;
  bool below;
  if (drop == 0) {
    kept = m;
    roundBit = false;
    below = sticky;
  } else if (drop < 128) {
    kept = m >> drop;
    roundBit = ((m >> (drop - 1)) & 1) != 0;
    below = (m & ((u128{1} << (drop - 1)) - 1)) != 0 || sticky;
  } else if (drop == 128) {
    kept = 0;
    roundBit = (m >> 127) != 0;
    below = (m << 1) != 0 || sticky;
  } else {
    kept = 0;
    roundBit = false;
    below = m != 0 || sticky;
  }
  const bool inexact = roundBit || below;
  bool up = false;
  switch (mode) {
    case Rounding::kNearest: up = roundBit && (below || (kept & 1) != 0); break;
    case Rounding::kDown: up = inexact && negative; break;
    case Rounding::kUp: up = inexact && !negative; break;
    case Rounding::kTowardZero: up = false; break;
  }
  return {kept + (up ? 1 : 0), inexact};
}

// A binary format's rounding parameters.
struct Format {
  int precision;  // significand bits, the integer bit included
  int bias;
  int maxExponent;  // biased exponent field of infinity
};
constexpr Format kExtendedFormat{64, kBias, 0x7FFF};
constexpr Format kDoubleFormat{53, 1023, 0x7FF};

// A rounded result as a biased exponent field and the significand with its
// integer bit (clear for a denormal).
struct Packed {
  bool negative;
  int field;
  u64 significand;
};

// Rounds (m + a sticky trace below it) * 2^q, m != 0, into `format`, the
// way the x87 stores a result with every exception masked: overflow gives
// infinity or the largest finite number by the rounding direction; a result
// is tiny when, rounded to the full precision with an unbounded exponent, it
// still lies below the normal range, and only a tiny inexact result raises
// underflow.
Packed RoundToFormat(const Format& format, bool negative, i64 q, u128 m, bool sticky, Flags& flags) {
  const int zeros = LeadingZeros(m);
  m <<= zeros;
  const i64 exponent = q + 127 - zeros;  // the magnitude lies in [2^exponent, 2^(exponent+1))
  i64 field = exponent + format.bias;
  const Rounding mode = CurrentRounding();
  const int normalDrop = 128 - format.precision;
  const u128 carry = u128{1} << format.precision;

  if (field >= 1) {
    Rounded r = RoundBits(m, normalDrop, sticky, negative, mode);
    if (r.kept == carry) {
      r.kept >>= 1;
      ++field;
    }
    if (field >= format.maxExponent) {
      flags |= kOverflow | kInexact;
      const bool toInfinity =
          mode == Rounding::kNearest || (mode == Rounding::kUp && !negative) || (mode == Rounding::kDown && negative);
      if (toInfinity) return {negative, format.maxExponent, u64{1} << (format.precision - 1)};
      return {negative, format.maxExponent - 1, static_cast<u64>(carry - 1)};
    }
    if (r.inexact) flags |= kInexact;
    return {negative, static_cast<int>(field), static_cast<u64>(r.kept)};
  }

  const bool tiny = !(field == 0 && RoundBits(m, normalDrop, sticky, negative, mode).kept == carry);
  const i64 shift = 1 - field;
  const int drop = shift > 200 ? 329 : normalDrop + static_cast<int>(shift);
  const Rounded r = RoundBits(m, drop, sticky, negative, mode);
  if (r.inexact) flags |= kInexact | (tiny ? kUnderflow : 0);
  // A denormal that rounds up to the smallest normal number becomes one.
  const bool normal = (r.kept >> (format.precision - 1)) != 0;
  return {negative, normal ? 1 : 0, static_cast<u64>(r.kept)};
}

Extended RoundToExtended(bool negative, i64 q, u128 m, bool sticky, Flags& flags) {
  const Packed p = RoundToFormat(kExtendedFormat, negative, q, m, sticky, flags);
  return Extended{p.significand, static_cast<std::uint16_t>(p.field | (p.negative ? kSignBit : 0))};
}

Extended Exact(const Value& v) {
  Flags none = 0;
  return RoundToExtended(v.negative, v.exponent - 63, v.significand, false, none);
}

Flags Report(Flags flags) {
  stickyConditions = flags;
  return flags;
}

// NaN operands, in the x87's order of preference: a signaling NaN is
// invalid and goes on quieted; of two NaNs a quiet one beats a signaling
// one, else the larger significand wins, the positive one on a tie.
Extended PropagateNaN(Extended xa, const Value& a, Extended xb, const Value& b, Flags& flags) {
  const bool aNaN = a.kind == Kind::kNaN;
  const bool bNaN = b.kind == Kind::kNaN;
  if ((aNaN && a.signaling) || (bNaN && b.signaling)) flags |= kInvalid;
  if (aNaN && bNaN) {
    if (a.signaling != b.signaling) return Quiet(a.signaling ? xb : xa);
    if (xa.significand != xb.significand) return Quiet(xb.significand > xa.significand ? xb : xa);
    return Quiet((xa.signExponent & kSignBit) ? xb : xa);
  }
  return Quiet(aNaN ? xa : xb);
}

// The cases that every binary operation shares: refused encodings and NaNs.
bool BinarySpecial(Extended xa, const Value& a, Extended xb, const Value& b, Extended& result, Flags& flags) {
  if (a.kind == Kind::kUnsupported || b.kind == Kind::kUnsupported) {
    flags |= kInvalid;
    result = kDefaultNaN;
    return true;
  }
  if (a.kind == Kind::kNaN || b.kind == Kind::kNaN) {
    result = PropagateNaN(xa, a, xb, b, flags);
    return true;
  }
  if (a.denormal || b.denormal) flags |= kDenormal;
  return false;
}

bool UnarySpecial(Extended x, const Value& v, Extended& result, Flags& flags) {
  Value none{Kind::kZero, false, 0, 0, false, false};
  return BinarySpecial(x, v, Extended{}, none, result, flags);
}

// An invalid operation outranks a denormal operand: only kInvalid remains.
Extended Invalid(Flags& flags) {
  flags = (flags & ~kDenormal) | kInvalid;
  return kDefaultNaN;
}

bool MagnitudeLess(const Value& a, const Value& b) {
  return a.exponent != b.exponent ? a.exponent < b.exponent : a.significand < b.significand;
}

// The frame of every arithmetic operation: the flags start clear, refused
// encodings and NaN operands are settled as for all operations, and the
// flags reach the emulated status at the end. compute takes the unpacked
// operands and gives the result of every other case.
template <class Compute>
Extended Operate(Extended xa, Extended xb, Flags& flags, Compute compute) {
  flags = 0;
  const Value a = Unpack(xa);
  const Value b = Unpack(xb);
  Extended result;
  if (!BinarySpecial(xa, a, xb, b, result, flags)) result = compute(a, b);
  Report(flags);
  return result;
}

template <class Compute>
Extended Operate(Extended x, Flags& flags, Compute compute) {
  flags = 0;
  const Value v = Unpack(x);
  Extended result;
  if (!UnarySpecial(x, v, result, flags)) result = compute(v);
  Report(flags);
  return result;
}

Extended AddSigned(Extended xa, Extended xb, bool subtract, Flags& flags) {
  return Operate(xa, xb, flags, [&](Value a, Value b) {
    if (subtract) b.negative = !b.negative;
    if (a.kind == Kind::kInfinity || b.kind == Kind::kInfinity) {
      if (a.kind == b.kind && a.negative != b.negative) return Invalid(flags);
      return Infinity(a.kind == Kind::kInfinity ? a.negative : b.negative);
    }
    if (a.kind == Kind::kZero && b.kind == Kind::kZero) {
      return Zero(a.negative == b.negative ? a.negative : CurrentRounding() == Rounding::kDown);
    }
    if (a.kind == Kind::kZero) return Exact(b);
    if (b.kind == Kind::kZero) return Exact(a);

    if (MagnitudeLess(a, b)) std::swap(a, b);
    const int distance = a.exponent - b.exponent;
    const u128 large = u128{a.significand} << 63;
    const u128 smallFull = u128{b.significand} << 63;
    u128 small = 0;
    bool sticky = true;
    if (distance < 128) {
      small = smallFull >> distance;
      sticky = distance > 0 && (smallFull & ((u128{1} << distance) - 1)) != 0;
    }
    const i64 q = i64{a.exponent} - 126;
    if (a.negative == b.negative) return RoundToExtended(a.negative, q, large + small, sticky, flags);
    // Bits of the smaller operand below the window lower the difference by
    // less than one unit of its last bit.
    const u128 difference = large - small - (sticky ? 1 : 0);
    if (difference == 0 && !sticky) return Zero(CurrentRounding() == Rounding::kDown);
    return RoundToExtended(a.negative, q, difference, sticky, flags);
  });
}

u64 SquareRootFloor(u128 n) {
  u128 root = 0;
  u128 bit = u128{1} << 126;
  while (bit > n) bit >>= 2;
  while (bit != 0) {
    if (n >= root + bit) {
      n -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
    bit >>= 2;
  }
  return static_cast<u64>(root);
}

// The high half of a 128 x 128 bit product.
u128 MulHigh(u128 a, u128 b) {
  const u128 mask = ~u64{0};
  const u128 a0 = a & mask, a1 = a >> 64, b0 = b & mask, b1 = b >> 64;
  const u128 low = a0 * b0;
  const u128 mid1 = a1 * b0;
  const u128 mid2 = a0 * b1;
  const u128 carry = ((low >> 64) + (mid1 & mask) + (mid2 & mask)) >> 64;
  return a1 * b1 + (mid1 >> 64) + (mid2 >> 64) + carry;
}

// The top 128 bits of a x b with the exponent shift: a * b lies in
// [top, top + 1) * 2^shift.
struct Product {
  u128 top;
  int shift;
};
Product MulFull(u128 a, u128 b) {
  const u128 high = MulHigh(a, b);
  const u128 low = a * b;
  if (high == 0) return {low, 0};
  const int zeros = LeadingZeros(high);
  if (zeros == 0) return {high, 128};
  const u128 top = (high << zeros) | (low >> (128 - zeros));
  return {top, 128 - zeros};
}

// Fixed-point series, values scaled by 2^127 (so 1.0 = 2^127).
constexpr u128 kOne127 = u128{1} << 127;

// sin(r)/r and cos(r) for 0 <= r < 0.8, r2 = r^2 scaled by 2^128.
u128 SineOverArgument(u128 r2) {
  u128 sum = kOne127, term = kOne127;
  for (unsigned k = 1; term != 0; ++k) {
    term = MulHigh(term, r2) / ((2 * k) * (2 * k + 1));
    sum = (k & 1) ? sum - term : sum + term;
  }
  return sum;
}
u128 Cosine(u128 r2) {
  u128 sum = kOne127, term = kOne127;
  for (unsigned k = 1; term != 0; ++k) {
    term = MulHigh(term, r2) / ((2 * k - 1) * (2 * k));
    sum = (k & 1) ? sum - term : sum + term;
  }
  return sum;
}

// The x87's pi: 66 bits, pi/2 = kHalfPi66 * 2^-65.
constexpr u128 kHalfPi66 = (u128{0x3} << 64) | 0x243F6A8885A308D3ull;
// ln 2 * 2^128, truncated.
constexpr u128 kLn2 = (u128{0xB17217F7D1CF79ABull} << 64) | 0xC9E3B39803F2F6AFull;

}  // namespace

std::uint16_t StoreControlWord() { return controlWord & kDefinedControlBits; }

void LoadControlWord(std::uint16_t word) { controlWord = word; }

std::uint16_t StoreStatusWord() {
  std::uint16_t status = stickyConditions & kAllConditions;
  if (status & ~controlWord & 0x003F) status |= kErrorSummary | kBusy;
  return status;
}

void ClearConditions() { stickyConditions = 0; }

void Initialize(std::uint16_t word) {
  stickyConditions = 0;
  controlWord = word;
}

Extended FromDouble(double value) {
  u64 bits;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const int field = static_cast<int>((bits >> 52) & 0x7FF);
  const u64 fraction = bits & ((u64{1} << 52) - 1);
  const std::uint16_t sign = negative ? kSignBit : 0;
  if (field == 0x7FF) {
    if (fraction == 0) return Infinity(negative);
    Extended nan{kIntegerBit | (fraction << 11), static_cast<std::uint16_t>(kMaxExponent | sign)};
    if (!(nan.significand & kQuietBit)) stickyConditions |= kInvalid;
    return Quiet(nan);
  }
  if (field == 0) {
    if (fraction == 0) return Zero(negative);
    stickyConditions |= kDenormal;
    const int shift = std::countl_zero(fraction);
    return Extended{fraction << shift, static_cast<std::uint16_t>((kBias - 1011 - shift) | sign)};
  }
  return Extended{kIntegerBit | (fraction << 11), static_cast<std::uint16_t>((field - 1023 + kBias) | sign)};
}

Extended FromInt64(std::int64_t value) {
  if (value == 0) return Extended{};
  const bool negative = value < 0;
  const u64 magnitude = negative ? 0 - static_cast<u64>(value) : static_cast<u64>(value);
  const int shift = std::countl_zero(magnitude);
  return Extended{magnitude << shift, static_cast<std::uint16_t>((kBias + 63 - shift) | (negative ? kSignBit : 0))};
}

double ToDouble(Extended x, Flags& flags) {
  flags = 0;
  const Value v = Unpack(x);
  const u64 sign = v.negative ? u64{1} << 63 : 0;
  u64 bits = 0;
  switch (v.kind) {
    case Kind::kUnsupported:
      flags |= kInvalid;
      bits = 0xFFF8000000000000ull;
      break;
    case Kind::kNaN:
      if (v.signaling) flags |= kInvalid;
      bits = sign | (u64{0x7FF} << 52) | (((x.significand | kQuietBit) >> 11) & ((u64{1} << 52) - 1));
      break;
    case Kind::kInfinity: bits = sign | (u64{0x7FF} << 52); break;
    case Kind::kZero: bits = sign; break;
    case Kind::kFinite: {
      // Storing raises no denormal-operand flag: the x87 checks only
      // arithmetic operands.
      const Packed p = RoundToFormat(kDoubleFormat, v.negative, v.exponent - 63, v.significand, false, flags);
      bits = sign | (u64(p.field) << 52) | (p.significand & ((u64{1} << 52) - 1));
      break;
    }
  }
  Report(flags);
  double result;
  std::memcpy(&result, &bits, sizeof result);
  return result;
}

std::int64_t ToInt64(Extended x, Flags& flags) {
  flags = 0;
  constexpr std::int64_t kIndefinite = INT64_MIN;
  const Value v = Unpack(x);
  if (v.kind == Kind::kZero) {
    Report(flags);
    return 0;
  }
  if (v.kind != Kind::kFinite || v.exponent >= 64) {
    Report(flags |= kInvalid);
    return kIndefinite;
  }
  const Rounded r =
      RoundBits(v.significand, v.exponent >= 63 ? 0 : 63 - v.exponent, false, v.negative, CurrentRounding());
  const u128 limit = u128{1} << 63;
  if (v.negative ? r.kept > limit : r.kept >= limit) {
    Report(flags |= kInvalid);
    return kIndefinite;
  }
  if (r.inexact) flags |= kInexact;
  Report(flags);
  const u64 magnitude = static_cast<u64>(r.kept);
  return static_cast<std::int64_t>(v.negative ? 0 - magnitude : magnitude);
}

Extended Add(Extended a, Extended b, Flags& flags) { return AddSigned(a, b, false, flags); }

Extended Sub(Extended a, Extended b, Flags& flags) { return AddSigned(a, b, true, flags); }

Extended Mul(Extended xa, Extended xb, Flags& flags) {
  return Operate(xa, xb, flags, [&](const Value& a, const Value& b) {
    const bool negative = a.negative != b.negative;
    const bool anyInfinity = a.kind == Kind::kInfinity || b.kind == Kind::kInfinity;
    const bool anyZero = a.kind == Kind::kZero || b.kind == Kind::kZero;
    if (anyInfinity && anyZero) return Invalid(flags);
    if (anyInfinity) return Infinity(negative);
    if (anyZero) return Zero(negative);
    return RoundToExtended(negative, i64{a.exponent} + b.exponent - 126, u128{a.significand} * b.significand, false,
                           flags);
  });
}

Extended Div(Extended xa, Extended xb, Flags& flags) {
  return Operate(xa, xb, flags, [&](const Value& a, const Value& b) {
    const bool negative = a.negative != b.negative;
    if (a.kind == b.kind && (a.kind == Kind::kInfinity || a.kind == Kind::kZero)) return Invalid(flags);
    if (a.kind == Kind::kInfinity) return Infinity(negative);
    if (b.kind == Kind::kZero) {
      flags = kZeroDivide;  // outranks a denormal dividend
      return Infinity(negative);
    }
    if (a.kind == Kind::kZero || b.kind == Kind::kInfinity) return Zero(negative);
    // Two 64-bit quotient steps give 128 bits of a.significand / b.significand.
    const u128 dividend = u128{a.significand} << 64;
    const u128 high = dividend / b.significand;
    const u128 rest = dividend % b.significand;
    const u128 low = (rest << 64) / b.significand;
    const bool remainder = ((rest << 64) % b.significand) != 0;
    const i64 q = i64{a.exponent} - b.exponent - 128;
    if ((high >> 64) != 0) {
      return RoundToExtended(negative, q + 1, (high << 63) | (low >> 1), remainder || (low & 1) != 0, flags);
    }
    return RoundToExtended(negative, q, (high << 64) | low, remainder, flags);
  });
}

Extended Sqrt(Extended x, Flags& flags) {
  return Operate(x, flags, [&](const Value& v) {
    if (v.kind == Kind::kZero) return x;
    if (v.negative) return Invalid(flags);
    if (v.kind == Kind::kInfinity) return x;
    // sqrt(significand * 2^shift) with an even remaining exponent.
    const int shift = (v.exponent & 1) ? 64 : 63;
    const u128 n = u128{v.significand} << shift;
    const u64 root = SquareRootFloor(n);
    const u128 remainder = n - u128{root} * root;
    const bool aboveHalf = remainder > root;  // sqrt(n) >= root + 1/2, never equal
    const i64 q = (i64{v.exponent} - 63 - shift) / 2 - 1;
    return RoundToExtended(false, q, (u128{root} << 1) | (aboveHalf ? 1 : 0), remainder != 0, flags);
  });
}

Extended RoundToInt(Extended x, Flags& flags) {
  return Operate(x, flags, [&](const Value& v) {
    if (v.kind != Kind::kFinite) return x;
    if (v.exponent >= 63) return Exact(v);
    const Rounded r = RoundBits(v.significand, 63 - v.exponent, false, v.negative, CurrentRounding());
    if (r.inexact) flags |= kInexact;
    Flags none = 0;
    return r.kept == 0 ? Zero(v.negative) : RoundToExtended(v.negative, 0, r.kept, false, none);
  });
}

Extended Sine(Extended x, Flags& flags) {
  return Operate(x, flags, [&](const Value& v) {
    if (v.kind == Kind::kZero) return x;
    if (v.kind == Kind::kInfinity) return Invalid(flags);
    if (v.exponent >= 63) return Extended{};  // the x87 leaves such operands alone; we say 0
    // From 1/2 on, |x| = a * 2^-65 with an integer a < 2^128, reduced
    // exactly: a = k * pi66/2 + r with |r| <= pi66/4.
    bool negative = v.negative;
    bool cosine = false;
    u128 argument;  // |r| = argument * 2^argumentQ
    i64 argumentQ;
    if (v.exponent < -1) {
      argument = v.significand;
      argumentQ = i64{v.exponent} - 63;
    } else {
      const u128 a = u128{v.significand} << (v.exponent + 2);
      u128 k = a / kHalfPi66;
      u128 r = a - k * kHalfPi66;
      bool rNegative = false;
      if (2 * r > kHalfPi66) {
        ++k;
        r = kHalfPi66 - r;
        rNegative = true;
      }
      const unsigned quadrant = static_cast<unsigned>(k & 3);
      cosine = (quadrant & 1) != 0;
      if (quadrant >= 2) negative = !negative;
      if (!cosine && rNegative) negative = !negative;
      argument = r;
      argumentQ = -65;
    }
    // The reduced argument as a 128-bit fixed-point fraction; exact for
    // reduced arguments, truncated only far below the last bit that counts.
    const i64 fixedShift = argumentQ + 128;
    const u128 fixed = fixedShift >= 0 ? argument << fixedShift : -fixedShift >= 128 ? 0 : argument >> -fixedShift;
    const u128 square = MulHigh(fixed, fixed);
    if (cosine) return RoundToExtended(negative, -127, Cosine(square), true, flags);
    const Product p = MulFull(argument, SineOverArgument(square));
    return RoundToExtended(negative, argumentQ - 127 + p.shift, p.top, true, flags);
  });
}

Extended Exp2Minus1(Extended x, Flags& flags) {
  return Operate(x, flags, [&](const Value& v) {
    if (v.kind == Kind::kZero) return x;
    if (v.kind == Kind::kInfinity) return v.negative ? Extended{kIntegerBit, 0xBFFF} : x;
    if (v.exponent > 0 || (v.exponent == 0 && v.significand != kIntegerBit)) {
      flags |= kInexact;  // out of range: the operand comes back unchanged
      return x;
    }
    if (v.exponent == 0) {
      // -1/2 and 1, exact, yet the x87 reports them inexact.
      flags |= kInexact;
      return v.negative ? Extended{kIntegerBit, 0xBFFE} : Extended{kIntegerBit, 0x3FFF};
    }
    // 2^x - 1 = t * (1 + t/2! + t^2/3! + ...) with t = x ln 2, |t| < ln 2.
    const Product t = MulFull(v.significand, kLn2);  // |t| = t.top * 2^(exponent - 63 - 128 + shift)
    const i64 tQ = i64{v.exponent} - 63 - 128 + t.shift;
    const i64 fixedShift = tQ + 128;
    const u128 fixed = fixedShift >= 0 ? t.top << fixedShift : -fixedShift >= 128 ? 0 : t.top >> -fixedShift;
    u128 sum = kOne127, term = kOne127;
    for (unsigned k = 1; term != 0; ++k) {
      term = MulHigh(term, fixed) / (k + 1);
      sum = (v.negative && (k & 1)) ? sum - term : sum + term;
    }
    const Product p = MulFull(t.top, sum);
    return RoundToExtended(v.negative, tQ - 127 + p.shift, p.top, true, flags);
  });
}

Extended Scale(Extended xa, Extended xn, Flags& flags) {
  return Operate(xa, xn, flags, [&](const Value& a, const Value& n) {
    if (n.kind == Kind::kInfinity) {
      const bool grow = !n.negative;
      if ((a.kind == Kind::kZero && grow) || (a.kind == Kind::kInfinity && !grow)) return Invalid(flags);
      if (a.kind == Kind::kZero || a.kind == Kind::kInfinity) return xa;
      return grow ? Infinity(a.negative) : Zero(a.negative);
    }
    if (a.kind != Kind::kFinite) return xa;
    // trunc(n), held within a range that already over- or underflows.
    i64 k = 0;
    if (n.kind == Kind::kFinite && n.exponent >= 0) {
      k = n.exponent >= 20 ? (i64{1} << 20) : static_cast<i64>(n.significand >> (63 - n.exponent));
      if (n.negative) k = -k;
    }
    return RoundToExtended(a.negative, i64{a.exponent} - 63 + k, a.significand, false, flags);
  });
}

}  // namespace MANEVR_FPU_NAMESPACE
