#include "convert/fixed4.h"

#include <array>

#include "convert/arithmetic.h"
#include "convert/arithmetic_batch.h"
#include "convert/number_text.h"

// Starts as '.' so that the conversions work before ReadDecimalPointChar has run.
char DecimalPointChar = '.';

void ReadDecimalPointChar() { DecimalPointChar = RegionalDecimalPoint(); }

namespace {

// Powers of ten, each the nearest extended value (exact up to 1e27).
// 10^0 .. 10^31
constexpr Extended kPowersOfTen[32] = {
    Extended{0x8000000000000000ULL, 0x3FFF},  // 1e0
    Extended{0xA000000000000000ULL, 0x4002},  // 1e1
    Extended{0xC800000000000000ULL, 0x4005},  // 1e2
    Extended{0xFA00000000000000ULL, 0x4008},  // 1e3
    Extended{0x9C40000000000000ULL, 0x400C},  // 1e4
    Extended{0xC350000000000000ULL, 0x400F},  // 1e5
    Extended{0xF424000000000000ULL, 0x4012},  // 1e6
    Extended{0x9896800000000000ULL, 0x4016},  // 1e7
    Extended{0xBEBC200000000000ULL, 0x4019},  // 1e8
    Extended{0xEE6B280000000000ULL, 0x401C},  // 1e9
    Extended{0x9502F90000000000ULL, 0x4020},  // 1e10
    Extended{0xBA43B74000000000ULL, 0x4023},  // 1e11
    Extended{0xE8D4A51000000000ULL, 0x4026},  // 1e12
    Extended{0x9184E72A00000000ULL, 0x402A},  // 1e13
    Extended{0xB5E620F480000000ULL, 0x402D},  // 1e14
    Extended{0xE35FA931A0000000ULL, 0x4030},  // 1e15
    Extended{0x8E1BC9BF04000000ULL, 0x4034},  // 1e16
    Extended{0xB1A2BC2EC5000000ULL, 0x4037},  // 1e17
    Extended{0xDE0B6B3A76400000ULL, 0x403A},  // 1e18
    Extended{0x8AC7230489E80000ULL, 0x403E},  // 1e19
    Extended{0xAD78EBC5AC620000ULL, 0x4041},  // 1e20
    Extended{0xD8D726B7177A8000ULL, 0x4044},  // 1e21
    Extended{0x878678326EAC9000ULL, 0x4048},  // 1e22
    Extended{0xA968163F0A57B400ULL, 0x404B},  // 1e23
    Extended{0xD3C21BCECCEDA100ULL, 0x404E},  // 1e24
    Extended{0x84595161401484A0ULL, 0x4052},  // 1e25
    Extended{0xA56FA5B99019A5C8ULL, 0x4055},  // 1e26
    Extended{0xCECB8F27F4200F3AULL, 0x4058},  // 1e27
    Extended{0x813F3978F8940984ULL, 0x405C},  // 1e28
    Extended{0xA18F07D736B90BE5ULL, 0x405F},  // 1e29
    Extended{0xC9F2C9CD04674EDFULL, 0x4062},  // 1e30
    Extended{0xFC6F7C4045812296ULL, 0x4065},  // 1e31
};
// 10^(32 j) for j = 0 .. 15
constexpr Extended kPowersOfTen32[16] = {
    Extended{0x8000000000000000ULL, 0x3FFF},  // 1e0
    Extended{0x9DC5ADA82B70B59EULL, 0x4069},  // 1e32
    Extended{0xC2781F49FFCFA6D5ULL, 0x40D3},  // 1e64
    Extended{0xEFB3AB16C59B14A3ULL, 0x413D},  // 1e96
    Extended{0x93BA47C980E98CE0ULL, 0x41A8},  // 1e128
    Extended{0xB616A12B7FE617AAULL, 0x4212},  // 1e160
    Extended{0xE070F78D3927556BULL, 0x427C},  // 1e192
    Extended{0x8A5296FFE33CC930ULL, 0x42E7},  // 1e224
    Extended{0xAA7EEBFB9DF9DE8EULL, 0x4351},  // 1e256
    Extended{0xD226FC195C6A2F8CULL, 0x43BB},  // 1e288
    Extended{0x81842F29F2CCE376ULL, 0x4426},  // 1e320
    Extended{0x9FA42700DB900AD2ULL, 0x4490},  // 1e352
    Extended{0xC4C5E310AEF8AA17ULL, 0x44FA},  // 1e384
    Extended{0xF28A9C07E9B09C59ULL, 0x4564},  // 1e416
    Extended{0x957A4AE1EBF7F3D4ULL, 0x45CF},  // 1e448
    Extended{0xB83ED8DC0795A262ULL, 0x4639},  // 1e480
};
// 10^(512 k) for k = 0 .. 9; beyond that the nearest value is infinity
constexpr Extended kPowersOfTen512[10] = {
    Extended{0x8000000000000000ULL, 0x3FFF},  // 1e0
    Extended{0xE319A0AEA60E91C7ULL, 0x46A3},  // 1e512
    Extended{0xC976758681750C17ULL, 0x4D48},  // 1e1024
    Extended{0xB2B8353B3993A7E4ULL, 0x53ED},  // 1e1536
    Extended{0x9E8B3B5DC53D5DE5ULL, 0x5A92},  // 1e2048
    Extended{0x8CA554C020A1F0A6ULL, 0x6137},  // 1e2560
    Extended{0xF9895D25D88B5A8BULL, 0x67DB},  // 1e3072
    Extended{0xDD5DC8A2BF27F3F8ULL, 0x6E80},  // 1e3584
    Extended{0xC46052028A20979BULL, 0x7525},  // 1e4096
    Extended{0xAE3511626ED559F0ULL, 0x7BCA},  // 1e4608
};
constexpr Extended kInfinity{0x8000000000000000ULL, 0x7FFF};
constexpr arith::batch::Value kInfinityValue = arith::batch::FromExtended(kInfinity);

constexpr arith::batch::Value kTen = arith::batch::FromExtended(fpu::ExactInteger(10));
constexpr Extended k10000 = fpu::ExactInteger(10000);

// Holds the system's arithmetic mode, everything masked, for one call; puts
// the caller's mode back with no pending flag, on acceptance and refusal
// alike.
class ParseModeScope {
 public:
  // The caller's mode is stored before the masked one replaces it. The destructor also runs while
  // the exception of Refuse unwinds, so a refused text restores the mode as well.
  ParseModeScope() : callerMode_(fpu::StoreControlWord()) { fpu::LoadControlWord(kMaskedArithmeticMode); }
  ~ParseModeScope() {
    // The flags are cleared first: otherwise one raised while masked would still be pending when
    // the caller's mode, which may not mask it, comes back.
    fpu::ClearConditions();
    fpu::LoadControlWord(callerMode_);
  }
  ParseModeScope(const ParseModeScope&) = delete;
  ParseModeScope& operator=(const ParseModeScope&) = delete;

 private:
  std::uint16_t callerMode_;
};

[[noreturn]] void Refuse(std::string_view text) {
  std::string message = "'";
  message.append(text);
  message += "' is not a valid floating point value";
  throw EConvertError(std::move(message));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a text from its start to its end or its first NUL byte.
class Cursor {
 public:
  // Cutting at the first NUL lets Peek return '\0' for the end without confusion, as no such byte
  // is left in the text.
  explicit Cursor(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}
  char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  bool AtEnd() const { return pos_ >= text_.size(); }
  void Skip() { ++pos_; }
  bool Take(char c) {
    if (AtEnd() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  void SkipBlanks() {
    while (Take(' ')) {
    }
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

using Value = arith::batch::Value;

// Runs at compile time for the three tables below, so that parsing finds its factors already in
// the form the batch arithmetic takes.
template <std::size_t N>
constexpr std::array<Value, N> Values(const Extended (&table)[N]) {
  std::array<Value, N> values{};
  for (std::size_t i = 0; i < N; ++i) values[i] = arith::batch::FromExtended(table[i]);
  return values;
}
constexpr auto kPowerOfTenValues = Values(kPowersOfTen);
constexpr auto kPowerOfTen32Values = Values(kPowersOfTen32);
constexpr auto kPowerOfTen512Values = Values(kPowersOfTen512);

// Applies 10^|p| as up to three rounded factors, skipping those equal to 1.
Value ScaleByPowerOfTen(Value v, std::int64_t p) {
  // Negated as unsigned, which is defined even for the lowest int64 value.
  const std::uint64_t magnitude = p < 0 ? 0 - static_cast<std::uint64_t>(p) : static_cast<std::uint64_t>(p);
  // ParseFixed4 passes at most 4999 + 4 = 5003, which gives 9, the last table entry. Infinity
  // therefore serves only as a divisor, for example for an exponent of -4999 with 125 fraction
  // digits: -4999 - 125 + 4 = -5120.
  const std::uint64_t big = magnitude / 512;
  const Value* factors[3] = {
      magnitude % 32 ? &kPowerOfTenValues[magnitude % 32] : nullptr,
      (magnitude / 32) % 16 ? &kPowerOfTen32Values[(magnitude / 32) % 16] : nullptr,
      big == 0   ? nullptr
      : big < 10 ? &kPowerOfTen512Values[big]
                 : &kInfinityValue,
  };
  for (const Value* factor : factors) {
    if (factor == nullptr) continue;
    v = p > 0 ? arith::batch::Mul(v, *factor) : arith::batch::Div(v, *factor);
  }
  return v;
}

}  // namespace

TFixed4 ParseFixed4(std::string_view text) {
  ParseModeScope mode;
  const char separator = DecimalPointChar;
  Cursor in(text);
  // The steps run as one batch: only invalid operation and overflow refuse
  // the text, whichever step raised them.
  arith::batch::Begin();
  Value v{};
  // The digits are read as one integer, which is +0 until the first digit
  // that is not '0' and, once it has overflowed, +infinity for good. The
  // steps of a '0' at +0 (0 * 10 + 0) and of any digit at infinity
  // (inf * 10 + d) give back their operand and raise no flag, overflow
  // having been raised on the way to infinity, so they are left out: a text
  // of a million digits costs the arithmetic of its first five thousand.
  bool nonZero = false, saturated = false;
  auto accumulate = [&](char digit) {
    if (saturated || (digit == '0' && !nonZero)) return;
    nonZero = true;
    v = arith::batch::Add(arith::batch::Mul(v, kTen), arith::batch::Widen(std::int64_t{digit - '0'}));
    saturated = arith::batch::IsInfinity(v);
  };

  in.SkipBlanks();
  const bool negative = in.Take('-');
  if (!negative) in.Take('+');

  bool tookNumber = false;
  while (IsDigit(in.Peek())) {
    accumulate(in.Peek());
    in.Skip();
    tookNumber = true;
  }
  std::int64_t fractionDigits = 0;
  if (in.Take(separator)) {
    tookNumber = true;
    while (IsDigit(in.Peek())) {
      accumulate(in.Peek());
      in.Skip();
      ++fractionDigits;
    }
  }
  if (!tookNumber) Refuse(text);

  std::int64_t exponent = 0;
  if (in.Take('E') || in.Take('e')) {
    const bool negativeExponent = in.Take('-');
    if (!negativeExponent) in.Take('+');
    while (IsDigit(in.Peek()) && exponent < 500) {
      exponent = exponent * 10 + (in.Peek() - '0');
      in.Skip();
    }
    if (negativeExponent) exponent = -exponent;
  }

  in.SkipBlanks();
  if (!in.AtEnd()) Refuse(text);

  v = ScaleByPowerOfTen(v, exponent - fractionDigits + 4);
  if (negative) v = arith::batch::Negate(v);
  const TFixed4 count = arith::batch::ToInt64(v);
  if (arith::batch::Conditions(count) & (fpu::kInvalid | fpu::kOverflow)) Refuse(text);
  return count;
}

std::string FormatFixed4(TFixed4 value) {
  if (value == 0) return "0";
  // Negating as unsigned gives 2^63 for the lowest count, which a signed negation could not hold.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  // The sign comes from the count and not from the whole part, which is 0 for -1 and would lose it
  // in "-0.0001".
  std::string text = value < 0 ? "-" : "";
  text += DecimalText(magnitude / 10000);
  unsigned fraction = static_cast<unsigned>(magnitude % 10000);
  if (fraction != 0) {
    int digits = 4;
    // Ends because the fraction is not 0. `digits` keeps the number of places: 10500 leaves the
    // fraction 500, cut to 5 with two places, so one zero is put back in front and the text is
    // "1.05".
    while (fraction % 10 == 0) {
      fraction /= 10;
      --digits;
    }
    const std::string fractionText = DecimalText(fraction);
    text += DecimalPointChar;
    text.append(static_cast<std::size_t>(digits) - fractionText.size(), '0');
    text += fractionText;
  }
  return text;
}

// Sets no mode of its own, unlike ParseFixed4, so the caller's rounding and masks apply. 0.03125 *
// 10000 is 312.5, which the conversion to an integer rounds to 312.
TFixed4 ToFixed4(Extended value) {
  return arith::Batched([&](auto A) { return A.ToInt64(A.Mul(A.Constant(value), A.Constant(k10000))); });
}
