#include "core/base/Exceptions.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace gs {

std::string DescribeEscapedException(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const Exception*>(&error))
        return std::string(own->ClassName()) + " : " + error.what();
    // A library's exception is named by its C++ type ("std::bad_alloc").
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status);
    const std::string name = status == 0 && demangled ? demangled : "std::exception";
    std::free(demangled);
    return name + " : " + error.what();
}

} // namespace gs
