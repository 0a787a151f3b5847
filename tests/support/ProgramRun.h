#pragma once

#include "support/TestSupport.h"

#include <QStringList>

#include <string>

namespace gs::test {

struct TRun {
    int ExitCode = -1; // -1 when the program crashed or hung
    std::string Out;
    std::string Err;
};

// Runs one of the built programs the way a user runs it, with every folder it
// touches (home, XDG folders, temporary folder and, unless another is given,
// the application folder) inside `home`.
TRun RunProgram(const std::string& program, const QStringList& arguments, const TempDir& home,
                const std::string& applicationFolder = {});

} // namespace gs::test
