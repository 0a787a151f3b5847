#pragma once

#include "core/base/Exceptions.h"

namespace gs {

// An icon library that cannot be read or written. Readers raise it inside
// and turn it into a failed read; writers let it reach the caller, whose
// message box shows the text.
class EICLReadError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EICLReadError"; }
};

// The texts of EICLReadError, fixed so that callers and tests can tell them apart.
namespace IclMessages {
inline constexpr const char* NotValidIcl = "Not a valid ICL File";
inline constexpr const char* InvalidOffset = "Invalid Windows 16 Offset";
inline constexpr const char* InvalidHeader = "Invalid Windows 16 Header";
inline constexpr const char* NoResources = "No Resources in file";
inline constexpr const char* NoNamesTable = "Names Table not found";
inline constexpr const char* ResourceTableError = "ResourceTable has an Error";
inline constexpr const char* IconNotFound = "Icon Resource Not Found";
inline constexpr const char* NoIcons = "Unable to write Iconlibrary with no icons";
inline constexpr const char* TooManyIcons = "Iconlibraries with more than 32767 are not possible";
// Limits of the format that a library can run into besides the two above.
inline constexpr const char* TooManyImages =
    "Iconlibraries with more than 32767 icon images are not possible";
inline constexpr const char* TablesTooLarge =
    "Too many icons and names for one Iconlibrary: its resource and name tables exceed 64 KB";
inline constexpr const char* DataTooLarge =
    "The icons are too large for one Iconlibrary: their data cannot be addressed with 16-bit "
    "offsets at any alignment";
} // namespace IclMessages

} // namespace gs
