#include "core/base/SharedLibrary.h"

#include <dlfcn.h>

namespace gs {

void* OpenSharedLibrary(const char* fileName, std::string& problem)
{
    // RTLD_LOCAL keeps the library's symbols (and those of the libraries it
    // brings) out of the lookup of anything loaded later; RTLD_NOW finds a
    // broken library here rather than at the first call.
    void* handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        problem = reason != nullptr ? reason : "cannot be loaded";
    }
    return handle;
}

void* FindSharedLibrarySymbol(void* library, const char* name) { return dlsym(library, name); }

} // namespace gs
