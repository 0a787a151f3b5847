#pragma once

// libzip is opened with dlopen the first time an archive is handled instead of
// being linked: linking it loads it, and libcrypto behind it, into every run
// of the programs, most of which never touch an archive. Its header is used
// for the types and constants only.
#include <zip.h>

#include <string>

namespace gs {

// The shared object the program opens; the major version of libzip's ABI.
inline constexpr const char* ZipLibraryFileName = "libzip.so.4";

// The libzip functions the program calls.
struct TZipFunctions {
    decltype(&::zip_libzip_version) LibraryVersion = nullptr;
    decltype(&::zip_open) Open = nullptr;
    decltype(&::zip_close) Close = nullptr;
    decltype(&::zip_discard) Discard = nullptr;
    decltype(&::zip_strerror) StrError = nullptr;
    decltype(&::zip_error_init_with_code) ErrorInitWithCode = nullptr;
    decltype(&::zip_error_strerror) ErrorStrError = nullptr;
    decltype(&::zip_error_fini) ErrorFini = nullptr;
    decltype(&::zip_get_num_entries) GetNumEntries = nullptr;
    decltype(&::zip_stat_init) StatInit = nullptr;
    decltype(&::zip_stat_index) StatIndex = nullptr;
    decltype(&::zip_file_get_external_attributes) FileGetExternalAttributes = nullptr;
    decltype(&::zip_fopen_index) FOpenIndex = nullptr;
    decltype(&::zip_fread) FRead = nullptr;
    decltype(&::zip_fclose) FClose = nullptr;
    decltype(&::zip_source_file) SourceFile = nullptr;
    decltype(&::zip_source_free) SourceFree = nullptr;
    decltype(&::zip_file_add) FileAdd = nullptr;
};

// What opening a libzip shared object gave.
struct TZipLibrary {
    enum class TState {
        Missing,    // dlopen failed: no such file, or it cannot be loaded
        Incomplete, // loaded, but without some of the functions (too old)
        Loaded,     // every function found
    };
    TState State = TState::Missing;
    // Every member is set when State is Loaded; none may be called otherwise.
    TZipFunctions Functions;
    // The loader's reason, or the functions not found; empty when Loaded.
    std::string Problem;

    bool Usable() const { return State == TState::Loaded; }
};

// Opens `fileName` (a name the dynamic loader searches for, or a path) and
// looks up every function. A library that was opened stays loaded for the
// rest of the process, as its functions may be kept.
TZipLibrary LoadZipLibrary(const char* fileName);

// The process's libzip: ZipLibraryFileName, opened on the first call (from
// any thread) and kept.
const TZipLibrary& SystemZipLibrary();

} // namespace gs
