// Readable type name of a C++ class ("MoneyControl", "jw::Transform"), for named objects.
#pragma once

#include <string>
#include <typeinfo>

namespace jw {

std::string DemangleTypeName(const char* mangled);

template <class T>
std::string TypeName() {
  return DemangleTypeName(typeid(T).name());
}

}  // namespace jw
