#include "platform/ZipLibraryCheck.h"

#include "core/app/ShellAssociations.h"

#include <zip.h>

#include <optional>
#include <string>

namespace gs {

bool CheckZipLibraryVersion(const char* runtimeVersion, UserPrompt& prompt)
{
    THelperDllFile located;
    // The dynamic linker found the library, or the program would not run.
    located.Exists = true;
    if (runtimeVersion)
        located.FileVersion = runtimeVersion;
    return CheckHelperDll("libzip", located, ParseDllVersion(RequiredZipLibraryVersion), std::nullopt,
                          prompt);
}

bool CheckZipLibrary(UserPrompt& prompt)
{
    return CheckZipLibraryVersion(zip_libzip_version(), prompt);
}

} // namespace gs
