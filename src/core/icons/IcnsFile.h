#pragma once

#include "core/icons/BinaryReading.h"
#include "core/icons/IconProcessingMultiResIcon.h"

#include <memory>
#include <string>
#include <vector>

// macOS icon files (.icns): a big-endian list of typed elements, each one
// picture of one size (PNG, raw or run-length coded ARGB, or RGB plus an
// 8-bit mask element).
namespace gs {

// True when the bytes start with the "icns" magic.
bool IsIcnsData(TByteSpan bytes);

// The pictures of an .icns file as one icon, each format stored as PNG data,
// one per pixel size (the first element of a size wins; the @2x types repeat
// sizes of the plain ones). Elements this program cannot use (JPEG 2000
// pictures, damaged elements) are left out and described in the icon's
// Problems(). Throws EIconError when the element list itself is damaged or
// no picture at all can be read.
std::unique_ptr<TMultiResIcon> ReadIcnsIcon(TByteSpan bytes);

// The bytes of an .icns file holding the square formats of `icon` whose
// sizes have PNG element types (16, 32, 64, 128, 256, 512 and 1024 pixels),
// after a table of contents. A format already stored as PNG keeps its bytes.
// Formats that cannot be stored (other sizes, not square, a second format
// of a size) are left out, each described by one sentence in `leftOut`.
// Throws EIconError when no format can be stored.
std::string IcnsBytes(const TMultiResIcon& icon, std::vector<std::string>& leftOut);

} // namespace gs
