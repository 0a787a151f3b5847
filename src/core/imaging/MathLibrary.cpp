/*
 * Looks up pow and sinf in the maths library once, through a function-local static, and forwards
 * MathPow and MathSin to them; a failure while loading throws an Exception with the collected
 * problem text.
 */
#include "core/imaging/MathLibrary.h"

#include "core/base/Exceptions.h"
#include "core/base/SharedLibrary.h"

#include <string>

namespace gs {

namespace {

struct TMathFunctions {
    double (*Pow)(double, double) = nullptr;
    float (*Sin)(float) = nullptr;
};

TMathFunctions LoadMathFunctions()
{
    std::string problem;
    TMathFunctions functions;
    if (void* library = OpenSharedLibrary(MathLibraryFileName, problem)) {
        BindSharedLibraryFunction(library, "pow", functions.Pow, problem);
        BindSharedLibraryFunction(library, "sinf", functions.Sin, problem);
    }
    // Any text left in problem, from opening or from either binding, fails the whole load, so no
    // partly loaded table is returned.
    if (!problem.empty())
        throw Exception(std::string("cannot use the maths library ") + MathLibraryFileName + ": " + problem);
    return functions;
}

// Opened on the first call; a failed opening is tried again on the next.
const TMathFunctions& MathFunctions()
{
    static const TMathFunctions functions = LoadMathFunctions();
    return functions;
}

} // namespace

double MathPow(double base, double exponent)
{
    return MathFunctions().Pow(base, exponent);
}

float MathSin(float x)
{
    return MathFunctions().Sin(x);
}

} // namespace gs
