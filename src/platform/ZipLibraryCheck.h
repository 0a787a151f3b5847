#pragma once

namespace gs {

class UserPrompt;

// The oldest libzip whose archives the program handles (as "1.0.11.0").
inline constexpr const char* RequiredZipLibraryVersion = "1.0.11.0";

// Checks the libzip the program runs with against the required version, with
// the version rule of every support library. A system library has no company
// of ours to check. Tells the user through `prompt` and returns false when the
// version is too old or unknown.
bool CheckZipLibrary(UserPrompt& prompt);

// The same rule for a given runtime version text; nullptr stands for a
// library that does not report its version.
bool CheckZipLibraryVersion(const char* runtimeVersion, UserPrompt& prompt);

} // namespace gs
