#pragma once

// The two functions of the C maths library that imaging calls, taken from
// the library itself when first needed instead of linking it: a linked
// library is loaded into every run of glyphsmith-cli, and most runs (listing,
// extracting, --version) never resample or apply a gamma curve. They are the
// library's own functions, so results stay bit for bit those of a direct
// call. Callable from any thread; throw gs::Exception naming the library when
// it cannot be used.

namespace gs {

inline constexpr const char* MathLibraryFileName = "libm.so.6";

double MathPow(double base, double exponent);
float MathSin(float x);

} // namespace gs
