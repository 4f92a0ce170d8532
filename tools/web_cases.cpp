// Generates texts for the window's five inputs and a checked body, runs the
// calculate command over them here, natively, and prints what the window
// then shows, so that another front end (the web page) can be fed the same
// texts and held to the same outcome, text for text.
//
//   web_cases --count N [--seed S] [--separator C]
//   web_cases --given [--separator C] < CASES
//
// With --given, each line of the standard input is one case written by the
// test: the checked body's button, then any fields as NAME=HEX (the text's
// UTF-8 bytes in hex); fields not named hold the window's initial texts.
//   RadioButton10 Edit13=616263 Edit3=7E
//
// One JSON object a line:
//   {"case": 0, "separator": ".", "body": "RadioButton6",
//    "before": {"Edit1": "100", ..., "Edit18": "~"},
//    "after": {"Edit1": "100", ..., "Edit18": "1.8001"},
//    "box": null, "copied": null}
// "before" holds the eighteen texts that the fields hold when Button1 is
// pressed: the generated inputs, and "~" (a text the command never writes)
// in every output, so that the fields a failure leaves unwritten show. "after"
// holds all eighteen after the press; "box" is the error box's text when the
// command failed, else null; "copied" what Ctrl+C in that box copies, the
// box captioned as the program is (manevr).
//
// The inputs mix well-formed numbers of everyday size, edge values of the
// fixed-point range, texts that fail to parse (the other separator among
// them) and values whose computation or display fails. Each statement draws
// at most one random value: the order in which one expression evaluates two
// draws differs between compilers, and the texts must not.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "calc/bodies.h"
#include "convert/arithmetic.h"
#include "convert/error_text.h"
#include "convert/fixed4.h"
#include "tests/support/plain_fields.h"
#include "tools/json_text.h"
#include "ui/calculate.h"
#include "ui/layout.h"

namespace {

std::mt19937_64 rng;
char separator = '.';

std::uint64_t Below(std::uint64_t n) { return rng() % n; }
bool OneIn(unsigned n) { return Below(n) == 0; }

std::string Digits(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    const char digit = static_cast<char>('0' + Below(10));
    s += digit;
  }
  return s;
}

// A plain decimal of up to `whole` integer digits and `fraction` decimals.
std::string Decimal(int whole, int fraction) {
  std::string s;
  if (OneIn(5)) s += '-';
  const int wholeDigits = static_cast<int>(Below(static_cast<std::uint64_t>(whole) + 1));
  if (wholeDigits == 0) {
    s += '0';
  } else {
    s += std::to_string(1 + Below(9));
    s += Digits(wholeDigits - 1);
  }
  const int fractionDigits = static_cast<int>(Below(static_cast<std::uint64_t>(fraction) + 1));
  if (fractionDigits > 0) {
    s += separator;
    s += Digits(fractionDigits);
  }
  return s;
}

// Texts at the edges of what ParseFixed4 takes, and just past them.
constexpr std::string_view kEdgeTexts[] = {
    "0",
    "-0",
    "+0",
    "S",
    "-S",
    "S5",
    "5S",
    "0S00005",
    "0S00015",
    "-0S00005",
    "922337203685477S5807",
    "-922337203685477S5808",
    "922337203685477S5808",
    "-922337203685477S5809",
    "1e3",
    "1E-4",
    "5e",
    "5E+",
    "0E999",
    "0E9999",
    "1e15",
    "1e-5",
    "  52",
    "52  ",
    " 3300 ",
    "00000000000000000000123S4",
};

// Texts that are not numbers under any separator, or not under this one.
constexpr std::string_view kBadTexts[] = {
    "",  " ",     "abc",  "- 5",   "1 E5",   "12 km", "\t5", "5\t", "E5",
    "+", "1S2S3", "0x10", "12 км", "S5e5e5", "1e",    "--1", "5-",
};

std::string WithSeparator(std::string_view text, char sep) {
  std::string s(text);
  for (char& c : s) {
    if (c == 'S') c = sep;
  }
  return s;
}

std::string OtherSeparatorNumber() {
  std::string s = std::to_string(Below(1000));
  s += separator == '.' ? ',' : '.';
  const int decimals = 1 + static_cast<int>(Below(4));
  return s + Digits(decimals);
}

// Blanks round a number, which ParseFixed4 takes.
std::string Padded(std::string number) {
  std::string s(Below(3), ' ');
  s += number;
  const std::size_t after = Below(2);
  return s + std::string(after, ' ');
}

// A whole number from `low` on, with or without a decimal part.
std::string Whole(std::uint64_t low, std::uint64_t span, int decimals) {
  std::string s = std::to_string(low + Below(span));
  if (OneIn(2)) return s;
  s += separator;
  return s + Digits(decimals);
}

std::string EdgeText() { return WithSeparator(kEdgeTexts[Below(std::size(kEdgeTexts))], separator); }
std::string BadText() { return WithSeparator(kBadTexts[Below(std::size(kBadTexts))], separator); }

std::string OddText() {
  switch (Below(4)) {
    case 0: return EdgeText();
    case 1: return BadText();
    case 2: return OtherSeparatorNumber();
    default: return Padded(Decimal(15, 6));
  }
}

// Mostly the everyday values of each input, one text in twenty drawn from
// the edges, the failures and the other separator.
std::string Altitude() {
  if (OneIn(20)) return OddText();
  switch (Below(7)) {
    case 0: return Decimal(12, 4);
    case 2: return Whole(100000000000ull, 900000000000000ull, 0);  // far out: times that cannot be shown
    case 1: return "-" + Whole(1000, 70000, 1);                    // inside the body
    default: return Decimal(5, 4);                                 // near the body
  }
}

std::string Angle() {
  if (OneIn(20)) return OddText();
  switch (Below(5)) {
    case 0: return std::to_string(90 * Below(9));
    case 1: return Decimal(7, 4);
    default: return Decimal(3, 4);
  }
}

std::string ExhaustVelocity() {
  if (OneIn(20)) return OddText();
  switch (Below(8)) {
    case 0: return "0";
    case 1: return Decimal(1, 4);  // tiny: the rocket equation overflows
    case 2: return "-" + std::to_string(1 + Below(5000));
    default: return Whole(500, 9500, 2);
  }
}

constexpr std::string_view kUnwritten = "~";

std::string FieldsJson(const PlainFields& fields) {
  std::string out = "{";
  for (int i = 1; i <= kFieldCount; ++i) {
    out += (i > 1 ? ", \"Edit" : "\"Edit") + std::to_string(i) + "\": " + JsonText(fields.Text(static_cast<TField>(i)));
  }
  return out + "}";
}

void Run(long index, PlainFields& fields, TBodyId body) {
  fields.Check(body);
  const std::string before = FieldsJson(fields);
  std::string box = "null";
  std::string copied = "null";
  try {
    Calculate(fields);
  } catch (const Exception& failure) {
    const std::string text = FailureBoxText(failure.Message());
    box = JsonText(text);
    copied = JsonText(CopiedBoxText(ApplicationTitle("manevr", kPosixPathSeparators), text));
    ResetArithmetic();
  }
  std::printf(
      "{\"case\": %ld, \"separator\": %s, \"body\": %s, \"before\": %s, \"after\": %s, \"box\": %s, "
      "\"copied\": %s}\n",
      index, JsonText(std::string(1, separator)).c_str(), JsonText(BodyButtonName(body)).c_str(), before.c_str(),
      FieldsJson(fields).c_str(), box.c_str(), copied.c_str());
}

void GeneratedCase(long index) {
  PlainFields fields;
  for (int i = 1; i <= kFieldCount; ++i) fields.Set(static_cast<TField>(i), std::string(kUnwritten));
  fields.Set(TField::Edit13, Angle());
  fields.Set(TField::Edit14, OneIn(4) ? fields.Text(TField::Edit13) : Angle());
  fields.Set(TField::Edit17, ExhaustVelocity());
  fields.Set(TField::Edit1, Altitude());
  fields.Set(TField::Edit2, OneIn(6) ? fields.Text(TField::Edit1) : Altitude());
  Run(index, fields, static_cast<TBodyId>(Below(kBodyCount)));
}

TBodyId BodyOfButton(std::string_view button) {
  for (std::size_t body = 0; body < kBodyCount; ++body) {
    if (button == BodyButtonName(static_cast<TBodyId>(body))) return static_cast<TBodyId>(body);
  }
  throw std::invalid_argument("no body button " + std::string(button));
}

std::string FromHex(std::string_view hex) {
  if (hex.size() % 2) throw std::invalid_argument("odd hex text");
  std::string text;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    text += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  }
  return text;
}

// "Edit13=616263" -> Edit13, "abc"
void SetGiven(PlainFields& fields, std::string_view item) {
  const std::size_t equals = item.find('=');
  if (item.substr(0, 4) != "Edit" || equals == std::string_view::npos) {
    throw std::invalid_argument("not NAME=HEX: " + std::string(item));
  }
  const int number = std::stoi(std::string(item.substr(4, equals - 4)));
  if (number < 1 || number > kFieldCount) throw std::invalid_argument("no field " + std::string(item));
  fields.Set(static_cast<TField>(number), FromHex(item.substr(equals + 1)));
}

// One line of the standard input, of any length (a field of a million
// characters is two million hex digits); false at the end.
bool ReadLine(std::string& line) {
  line.clear();
  for (int c; (c = std::getchar()) != EOF;) {
    if (c == '\n') return true;
    line += static_cast<char>(c);
  }
  return !line.empty();
}

int GivenCases() {
  std::string line;
  for (long index = 0; ReadLine(line); ++index) {
    std::string_view rest(line);
    while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r')) rest.remove_suffix(1);
    std::vector<std::string_view> items;
    for (std::size_t at; !rest.empty(); rest.remove_prefix(at == std::string_view::npos ? rest.size() : at + 1)) {
      at = rest.find(' ');
      if (at != 0) items.push_back(rest.substr(0, at));
    }
    if (items.empty()) continue;
    PlainFields fields;
    for (std::size_t i = 1; i < items.size(); ++i) SetGiven(fields, items[i]);
    Run(index, fields, BodyOfButton(items[0]));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  long count = 0;
  unsigned long seed = 1;
  bool given = false;
  for (int i = 1; i < argc; i += 2) {
    if (!std::strcmp(argv[i], "--given")) {
      given = true;
      --i;
    } else if (i + 1 == argc) {
      std::fprintf(stderr, "usage: web_cases --count N [--seed S] [--separator C] | --given [--separator C]\n");
      return 2;
    } else if (!std::strcmp(argv[i], "--count")) count = std::atol(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--seed")) seed = std::strtoul(argv[i + 1], nullptr, 10);
    else if (!std::strcmp(argv[i], "--separator")) separator = argv[i + 1][0];
    else {
      std::fprintf(stderr, "usage: web_cases --count N [--seed S] [--separator C] | --given [--separator C]\n");
      return 2;
    }
  }
  rng.seed(seed);
  ResetArithmetic();
  DecimalPointChar = separator;
  if (given) {
    try {
      return GivenCases();
    } catch (const std::exception& error) {
      std::fprintf(stderr, "web_cases: %s\n", error.what());
      return 2;
    }
  }
  for (long i = 0; i < count; ++i) GeneratedCase(i);
  return 0;
}
