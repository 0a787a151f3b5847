/*
 * Loads libzip at run time and binds the functions the program calls into a TZipFunctions table,
 * rating the result as Missing, Incomplete or Loaded. SystemZipLibrary keeps one such load for the
 * process, so the shared object is opened at most once however many callers ask.
 */
#include "platform/ZipLibrary.h"

#include "core/base/SharedLibrary.h"

namespace gs {

TZipLibrary LoadZipLibrary(const char* fileName)
{
    TZipLibrary library;
    // When opening fails, the loader's reason is left in Problem and State keeps its default,
    // Missing.
    void* handle = OpenSharedLibrary(fileName, library.Problem);
    if (handle == nullptr)
        return library;
    TZipFunctions& f = library.Functions;
    // All eighteen lookups run even after one fails, so missing can report every absent function
    // at once.
    std::string missing;
    BindSharedLibraryFunction(handle, "zip_libzip_version", f.LibraryVersion, missing);
    BindSharedLibraryFunction(handle, "zip_open", f.Open, missing);
    BindSharedLibraryFunction(handle, "zip_close", f.Close, missing);
    BindSharedLibraryFunction(handle, "zip_discard", f.Discard, missing);
    BindSharedLibraryFunction(handle, "zip_strerror", f.StrError, missing);
    BindSharedLibraryFunction(handle, "zip_error_init_with_code", f.ErrorInitWithCode, missing);
    BindSharedLibraryFunction(handle, "zip_error_strerror", f.ErrorStrError, missing);
    BindSharedLibraryFunction(handle, "zip_error_fini", f.ErrorFini, missing);
    BindSharedLibraryFunction(handle, "zip_get_num_entries", f.GetNumEntries, missing);
    BindSharedLibraryFunction(handle, "zip_stat_init", f.StatInit, missing);
    BindSharedLibraryFunction(handle, "zip_stat_index", f.StatIndex, missing);
    BindSharedLibraryFunction(handle, "zip_file_get_external_attributes", f.FileGetExternalAttributes, missing);
    BindSharedLibraryFunction(handle, "zip_fopen_index", f.FOpenIndex, missing);
    BindSharedLibraryFunction(handle, "zip_fread", f.FRead, missing);
    BindSharedLibraryFunction(handle, "zip_fclose", f.FClose, missing);
    BindSharedLibraryFunction(handle, "zip_source_file", f.SourceFile, missing);
    BindSharedLibraryFunction(handle, "zip_source_free", f.SourceFree, missing);
    BindSharedLibraryFunction(handle, "zip_file_add", f.FileAdd, missing);
    if (!missing.empty()) {
        library.State = TZipLibrary::TState::Incomplete;
        library.Problem = missing;
        // Clearing the table keeps the rule that no pointer is set unless State is Loaded; the
        // handle itself stays open.
        library.Functions = {};
        return library;
    }
    library.State = TZipLibrary::TState::Loaded;
    return library;
}

const TZipLibrary& SystemZipLibrary()
{
    // A function-local static is initialised once even when first calls race; a failed load is
    // kept too and never retried.
    static const TZipLibrary library = LoadZipLibrary(ZipLibraryFileName);
    return library;
}

} // namespace gs
