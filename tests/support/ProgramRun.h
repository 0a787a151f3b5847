#pragma once

#include "support/TestSupport.h"

#include <QStringList>

#include <map>
#include <string>

namespace gs::test {

struct TRun {
    int ExitCode = -1; // -1 when the program crashed or hung
    std::string Out;
    std::string Err;
};

// Runs one of the built programs the way a user runs it, with every folder it
// touches (application folder, home, XDG folders, temporary folder) inside
// `home`; `variables` are added to its environment (GLYPHSMITH_HOME among
// them names another application folder).
TRun RunProgram(const std::string& program, const QStringList& arguments, const TempDir& home,
                const std::map<std::string, std::string>& variables = {});

} // namespace gs::test
