#include "core/base/Exceptions.h"

namespace gs {

std::string DescribeEscapedException(const std::exception& error)
{
    const auto* own = dynamic_cast<const Exception*>(&error);
    return std::string(own ? own->ClassName() : "std::exception") + " : " + error.what();
}

} // namespace gs
