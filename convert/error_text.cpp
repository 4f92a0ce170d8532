#include "convert/error_text.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "convert/arithmetic.h"

std::string_view ModuleFileName(std::string_view executablePath, std::string_view separators) {
  const std::size_t slash = executablePath.find_last_of(separators);
  return slash == std::string_view::npos ? executablePath : executablePath.substr(slash + 1);
}

std::string ApplicationTitle(std::string_view executablePath, std::string_view separators) {
  const std::string_view name = ModuleFileName(executablePath, separators);
  std::string title(name.substr(0, name.find('.')));
  for (std::size_t i = 1; i < title.size(); ++i) {
    if (title[i] >= 'A' && title[i] <= 'Z') title[i] = static_cast<char>(title[i] - 'A' + 'a');
  }
  return title;
}

std::string FailureBoxText(std::string_view message) {
  std::string text(message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

std::string FatalFailureText(std::string_view kind, std::string_view module, std::uintptr_t address,
                             std::string_view message) {
  char place[17];
  std::snprintf(place, sizeof place, "%016llX", static_cast<unsigned long long>(address));
  std::string text = "Exception ";
  text.append(kind).append(" in module ").append(module).append(" at ").append(place).append(".\n");
  text.append(message);
  if (!message.empty() && message.back() != '.') text += '.';
  return text;
}

TFatalFailure FatalFailureOf(const std::exception& failure) {
  if (const auto* own = dynamic_cast<const Exception*>(&failure)) return {own->ClassName(), own->Message()};
  int status = -1;
  const std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(typeid(failure).name(), nullptr, nullptr, &status), std::free);
  return {status == 0 ? name.get() : typeid(failure).name(), failure.what()};
}

std::string FatalBoxText(const std::exception& failure, std::string_view modulePath, std::string_view separators,
                         std::uintptr_t offset) {
  const TFatalFailure shown = FatalFailureOf(failure);
  return FatalFailureText(shown.Kind, ModuleFileName(modulePath, separators), offset, shown.Message);
}
