#pragma once

#include <optional>
#include <string>

namespace gs {

// The registry roots that the program's folder and association rules read.
enum class RegistryRoot { CurrentUser, LocalMachine, ClassesRoot };

// Read access to registry-style keys and values ("Software\Harrowgate\Sitedrape",
// value "SitedrapeDir"). Key paths keep their backslashes; a leading one is ignored.
class Registry {
public:
    virtual ~Registry() = default;
    virtual bool KeyExists(RegistryRoot root, const std::string& key) const = 0;
    // The string value, or nothing when the key or the value is missing.
    virtual std::optional<std::string> ReadString(RegistryRoot root, const std::string& key,
                                                  const std::string& name) const = 0;
};

} // namespace gs
