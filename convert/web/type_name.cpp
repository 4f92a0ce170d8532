// The page's module carries no demangler (about a fifth of its code): the
// classes it can throw, the standard library's and its own, have the plain
// names DemangledClassName reads, with the same text as the demangler's.
// Any other name stays as typeid gives it, as the demangler leaves a name
// it cannot read.
#include "convert/error_text.h"

std::string TypeName(const std::type_info& type) {
  const std::string name = DemangledClassName(type.name());
  return name.empty() ? type.name() : name;
}
