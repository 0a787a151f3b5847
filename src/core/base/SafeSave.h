#pragma once

#include <filesystem>
#include <string_view>

namespace gs {

// Whether SaveFileAtomically flushes the new contents to disk before they
// replace the target.
enum class TSaveSync {
    Flush,
    // For many files that can be made again (images extracted from an icon):
    // still never seen half-written, but a flush per file would cost more
    // than making them.
    NoFlush,
};

// Replaces the file at `path` with `contents` so that readers see either the
// old file or the complete new one: the bytes go to a temporary file beside
// the target, are flushed (see TSaveSync), and the temporary file is renamed
// over the target. An existing target keeps its permission bits. Throws
// EFileError with the reason when any step fails; the target is then unchanged.
void SaveFileAtomically(const std::filesystem::path& path, std::string_view contents,
                        TSaveSync sync = TSaveSync::Flush);

} // namespace gs
