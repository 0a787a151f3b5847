#pragma once

#include <string>

// Shared objects that the program opens at run time instead of linking them:
// a linked library is loaded, and its start-up run, in every run of the
// programs, most of which never need it.

namespace gs {

// Opens `fileName` (a name the dynamic loader searches for, or a path) and
// keeps it loaded for the rest of the process, as its functions may be kept.
// Returns nullptr, with the loader's reason in `problem`, when it cannot.
void* OpenSharedLibrary(const char* fileName, std::string& problem);

// The address of `name` in a library that OpenSharedLibrary opened; nullptr
// when the library has no such symbol.
void* FindSharedLibrarySymbol(void* library, const char* name);

// Looks up `name` in `library` into `function`; adds the name to `missing`
// ("missing a, b") when the library lacks it.
template <typename TFunction>
void BindSharedLibraryFunction(void* library, const char* name, TFunction& function, std::string& missing)
{
    void* symbol = FindSharedLibrarySymbol(library, name);
    if (symbol == nullptr) {
        missing += missing.empty() ? "missing " : ", ";
        missing += name;
        return;
    }
    function = reinterpret_cast<TFunction>(symbol);
}

} // namespace gs
