/*
 * Builds the texts of the error boxes from the values handed in, keeping no state between calls.
 * For the last-resort box, FatalBoxText has FatalFailureOf turn the exception into a kind and a
 * message, cuts the module's path to its file name and lets FatalFailureText join them.
 * DemangledClassName stands apart as a small parser that gives up with an empty string on any name
 * outside its grammar.
 */
#include "convert/error_text.h"

#include "convert/arithmetic.h"
#include "convert/number_text.h"

std::string_view ModuleFileName(std::string_view executablePath, std::string_view separators) {
  const std::size_t slash = executablePath.find_last_of(separators);
  return slash == std::string_view::npos ? executablePath : executablePath.substr(slash + 1);
}

std::string ApplicationTitle(std::string_view executablePath, std::string_view separators) {
  const std::string_view name = ModuleFileName(executablePath, separators);
  // A name without a '.' is kept whole, since find then gives npos. A name that starts with '.'
  // gives an empty title, which the loop from index 1 leaves alone.
  std::string title(name.substr(0, name.find('.')));
  for (std::size_t i = 1; i < title.size(); ++i) {
    if (title[i] >= 'A' && title[i] <= 'Z') title[i] = static_cast<char>(title[i] - 'A' + 'a');
  }
  return title;
}

std::string FailureBoxText(std::string_view message) {
  std::string text(message);
  // Compared as unsigned, so that the last byte of a UTF-8 letter (0x80 and up) counts as greater
  // than '.' even where char is signed. A message ending in ')' (0x29) stays as it is.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

std::string CopiedBoxText(std::string_view caption, std::string_view message) {
  constexpr std::string_view rule = "---------------------------\n";
  std::string text(rule);
  text.append(caption).append("\n").append(rule).append(message).append("\n").append(rule);
  text.append("OK   \n").append(rule);
  return text;
}

std::string FatalFailureText(std::string_view kind, std::string_view module, std::uintptr_t address,
                             std::string_view message) {
  const std::string place = HexText(address, 16);
  std::string text = "Exception ";
  text.append(kind).append(" in module ").append(module).append(" at ").append(place).append(".\n");
  text.append(message);
  if (!message.empty() && message.back() != '.') text += '.';
  return text;
}

TFatalFailure FatalFailureOf(const std::exception& failure) {
  // The pointer form of dynamic_cast gives null for a foreign exception instead of throwing.
  // typeid then names the object's own class, not std::exception, because it looks through the
  // reference.
  if (const auto* own = dynamic_cast<const Exception*>(&failure)) return {own->ClassName(), own->Message()};
  return {TypeName(typeid(failure)), failure.what()};
}

namespace {

// One <source-name> (a decimal length, then that many characters) from the
// front of `rest`, which it leaves after the name; empty where there is none.
std::string_view SourceName(std::string_view& rest) {
  std::size_t length = 0;
  std::size_t digits = 0;
  // Four digits at most keep the length below 10000, so the sum cannot overflow.
  while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9' && digits < 4)
    length = length * 10 + static_cast<std::size_t>(rest[digits++] - '0');
  // Refusing a leading zero also rules out a length of 0, so an empty result means failure and
  // nothing else. `rest` is then left untouched.
  if (digits == 0 || rest[0] == '0' || length > rest.size() - digits) return {};
  const std::string_view name = rest.substr(digits, length);
  rest.remove_prefix(digits + length);
  return name;
}

}  // namespace

std::string DemangledClassName(std::string_view mangled) {
  const bool nested = mangled.starts_with('N');
  std::string_view rest = mangled.substr(nested ? 1 : 0);
  std::string name;
  if (rest.starts_with("St")) {
    name = "std";
    rest.remove_prefix(2);
  }
  // "NSt3__212length_errorE" adds "__2" and "length_error" to "std", then meets the 'E'. If the
  // text runs out before an 'E', SourceName finds no name and the function returns, so the loop
  // ends and the prefix removed after it is that 'E'.
  do {
    const std::string_view part = SourceName(rest);
    if (part.empty()) return {};
    name.append(name.empty() ? "" : "::").append(part);
  } while (nested && !rest.starts_with('E'));
  if (nested) rest.remove_prefix(1);
  // One name only outside N...E; nothing may follow.
  if (!rest.empty()) return {};
  return name;
}

std::string FatalBoxText(const std::exception& failure, std::string_view modulePath, std::string_view separators,
                         std::uintptr_t offset) {
  const TFatalFailure shown = FatalFailureOf(failure);
  return FatalFailureText(shown.Kind, ModuleFileName(modulePath, separators), offset, shown.Message);
}
