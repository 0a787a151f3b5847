/*
 * Supplies the real process environment as an EnvironmentLookup that calls getenv on every lookup,
 * and wraps any lookup so that a variable set to the empty string counts as unset.
 */
#include "core/base/Environment.h"

#include <cstdlib>

namespace gs {

EnvironmentLookup SystemEnvironment()
{
    return [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (!value)
            return std::nullopt;
        return std::string(value);
    };
}

std::optional<std::string> NonEmptyVariable(const EnvironmentLookup& environment, const std::string& name)
{
    auto value = environment(name);
    if (!value || value->empty())
        return std::nullopt;
    return value;
}

} // namespace gs
