#pragma once
// Readable, fully qualified C++ names of types ("Tavo::GameController"), used for
// cache keys and for the names of self-created objects.

#include <string>
#include <typeinfo>

namespace Tavo {

std::string DemangledTypeName(const std::type_info& type);

template <class T>
const std::string& TypeName() {
    static const std::string name = DemangledTypeName(typeid(T));
    return name;
}

}  // namespace Tavo
