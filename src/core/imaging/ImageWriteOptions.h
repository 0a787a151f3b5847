#pragma once

#include <string>

namespace gs {

// What image writers put into a file besides the pixels. The running program
// hands its own (its about line as the PNG "Software" text) to everything
// that writes image files for it.
struct TImageWriteOptions {
    // The "Software" text chunk of PNG files.
    std::string Software;
};

} // namespace gs
