#pragma once

#include <filesystem>
#include <string_view>

namespace gs {

// Replaces the file at `path` with `contents` so that readers see either the
// old file or the complete new one: the bytes go to a temporary file beside
// the target, are flushed, and the temporary file is renamed over the target.
// An existing target keeps its permission bits. Throws EFileError with the
// reason when any step fails; the target is then unchanged.
void SaveFileAtomically(const std::filesystem::path& path, std::string_view contents);

} // namespace gs
