/*
 * Turns a libzip load, or a bare version text, into the shared support-library check: each path
 * fills a THelperDllFile and has CheckHelperDll compare it with RequiredZipLibraryVersion.
 */
#include "platform/ZipLibraryCheck.h"

#include "core/app/ShellAssociations.h"
#include "platform/ZipLibrary.h"

#include <optional>
#include <string>

namespace gs {

namespace {

bool CheckLocatedLibrary(bool found, const char* runtimeVersion, UserPrompt& prompt)
{
    THelperDllFile located;
    located.Exists = found;
    // A null version leaves FileVersion unset, which is how a library that cannot report its
    // version reaches CheckHelperDll.
    if (runtimeVersion)
        located.FileVersion = runtimeVersion;
    return CheckHelperDll("libzip", located, ParseDllVersion(RequiredZipLibraryVersion), std::nullopt,
                          prompt);
}

} // namespace

bool CheckZipLibraryVersion(const char* runtimeVersion, UserPrompt& prompt)
{
    return CheckLocatedLibrary(true, runtimeVersion, prompt);
}

bool CheckZipLibrary(const TZipLibrary& library, UserPrompt& prompt)
{
    // An Incomplete load still counts as found, so it is reported as the wrong version rather than
    // as missing.
    const bool found = library.State != TZipLibrary::TState::Missing;
    // A library without every function is treated like one too old to say its version.
    const char* version = library.Usable() ? library.Functions.LibraryVersion() : nullptr;
    return CheckLocatedLibrary(found, version, prompt);
}

bool CheckZipLibrary(UserPrompt& prompt)
{
    return CheckZipLibrary(SystemZipLibrary(), prompt);
}

} // namespace gs
