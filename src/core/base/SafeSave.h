#pragma once

#include <filesystem>
#include <functional>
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

// The same for a file that another writer makes by its name (a library that
// writes archives, a copy): `write` fills the empty file at the temporary
// path it is given (it may also replace that file), which then gets the
// target's permission bits and is renamed over `path`. When `write` throws,
// or any step fails, the temporary file is removed, `path` is unchanged and
// the exception (EFileError for the steps of its own) goes on.
void ReplaceFileAtomically(const std::filesystem::path& path,
                           const std::function<void(const std::filesystem::path& temporary)>& write,
                           TSaveSync sync = TSaveSync::Flush);

} // namespace gs
