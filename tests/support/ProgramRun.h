#pragma once

#include "support/TestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <map>
#include <memory>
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
// The environment RunProgram gives the program: every folder inside `home`
// (its runtime folder too), with `variables` added.
QProcessEnvironment ProgramEnvironment(const TempDir& home, const std::map<std::string, std::string>& variables = {});
TRun RunProgram(const std::string& program, const QStringList& arguments, const TempDir& home,
                const std::map<std::string, std::string>& variables = {});

// Starts the program as RunProgram does and returns at once; the caller waits for it.
std::unique_ptr<QProcess> StartProgram(const std::string& program, const QStringList& arguments,
                                       const TempDir& home, const std::map<std::string, std::string>& variables = {});

} // namespace gs::test
