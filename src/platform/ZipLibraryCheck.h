#pragma once

namespace gs {

class UserPrompt;
struct TZipLibrary;

// The oldest libzip whose archives the program handles (as "1.0.11.0").
inline constexpr const char* RequiredZipLibraryVersion = "1.0.11.0";

// Opens the process's libzip (SystemZipLibrary) when it is not open yet and
// checks it with the rule of every support library: a library that cannot be
// loaded is reported as not found, one that lacks a function the program calls
// or reports too old a version as having the wrong version. A system library
// has no company of ours to check. Tells the user through `prompt` and
// returns false when libzip cannot be used.
bool CheckZipLibrary(UserPrompt& prompt);

// The same check of a given load.
bool CheckZipLibrary(const TZipLibrary& library, UserPrompt& prompt);

// The version rule alone for a given runtime version text; nullptr stands for
// a library that does not report its version.
bool CheckZipLibraryVersion(const char* runtimeVersion, UserPrompt& prompt);

} // namespace gs
