#pragma once

#include <functional>
#include <optional>
#include <string>

namespace gs {

// Looks up an environment variable; nothing when it is not set. Start-up code
// takes one so that tests can give it an environment of their own.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The process's own environment.
EnvironmentLookup SystemEnvironment();

// The variable's value, or nothing when it is unset or empty.
std::optional<std::string> NonEmptyVariable(const EnvironmentLookup& environment,
                                            const std::string& name);

} // namespace gs
