#include "platform/ZipLibrary.h"

#include <dlfcn.h>

namespace gs {

namespace {

// Looks up `name` in `handle` into `function`; adds the name to `missing`
// when the library lacks it.
template <typename TFunction>
void Bind(void* handle, const char* name, TFunction& function, std::string& missing)
{
    void* symbol = dlsym(handle, name);
    if (symbol == nullptr) {
        missing += missing.empty() ? "missing " : ", ";
        missing += name;
        return;
    }
    function = reinterpret_cast<TFunction>(symbol);
}

} // namespace

TZipLibrary LoadZipLibrary(const char* fileName)
{
    TZipLibrary library;
    // RTLD_LOCAL keeps libzip's symbols (and libcrypto's) out of the lookup
    // of anything loaded later; RTLD_NOW finds a broken library here rather
    // than at the first call.
    void* handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        library.Problem = reason != nullptr ? reason : "cannot be loaded";
        return library;
    }
    TZipFunctions& f = library.Functions;
    std::string missing;
    Bind(handle, "zip_libzip_version", f.LibraryVersion, missing);
    Bind(handle, "zip_open", f.Open, missing);
    Bind(handle, "zip_close", f.Close, missing);
    Bind(handle, "zip_discard", f.Discard, missing);
    Bind(handle, "zip_strerror", f.StrError, missing);
    Bind(handle, "zip_error_init_with_code", f.ErrorInitWithCode, missing);
    Bind(handle, "zip_error_strerror", f.ErrorStrError, missing);
    Bind(handle, "zip_error_fini", f.ErrorFini, missing);
    Bind(handle, "zip_get_num_entries", f.GetNumEntries, missing);
    Bind(handle, "zip_stat_init", f.StatInit, missing);
    Bind(handle, "zip_stat_index", f.StatIndex, missing);
    Bind(handle, "zip_file_get_external_attributes", f.FileGetExternalAttributes, missing);
    Bind(handle, "zip_fopen_index", f.FOpenIndex, missing);
    Bind(handle, "zip_fread", f.FRead, missing);
    Bind(handle, "zip_fclose", f.FClose, missing);
    Bind(handle, "zip_source_file", f.SourceFile, missing);
    Bind(handle, "zip_source_free", f.SourceFree, missing);
    Bind(handle, "zip_file_add", f.FileAdd, missing);
    if (!missing.empty()) {
        library.State = TZipLibrary::TState::Incomplete;
        library.Problem = missing;
        library.Functions = {};
        return library;
    }
    library.State = TZipLibrary::TState::Loaded;
    return library;
}

const TZipLibrary& SystemZipLibrary()
{
    static const TZipLibrary library = LoadZipLibrary(ZipLibraryFileName);
    return library;
}

} // namespace gs
