#pragma once

#include "core/base/Exceptions.h"

namespace gs {

// A channel value, size or index fell outside its range: a conversion result
// outside 0..255, a negative bitmap size, a scan line that does not exist.
class ERangeError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "ERangeError"; }
};

// A precondition of an image operation does not hold (for instance a source
// that must be 32 bit and is not); the message is "Assertion failure".
class EAssertionFailed : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EAssertionFailed"; }
};

} // namespace gs
