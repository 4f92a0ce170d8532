/*
 * Turns a type's mangled name into readable C++, or keeps it raw when demangling fails.
 */
#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "convert/error_text.h"

std::string TypeName(const std::type_info& type) {
  int status = -1;
  // The demangler allocates with malloc, hence std::free as deleter.
  const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                    std::free);
  return status == 0 ? name.get() : type.name();
}
