#pragma once

#include <QString>
#include <QStringList>

namespace gs {

// A program and the arguments it is started with (never a shell command line).
struct ProgramCommand {
    QString Program;
    QStringList Arguments;
};

// This process's own program file and the arguments it was started with.
ProgramCommand OwnCommandLine();
// Starts a new, independent process; false when it could not be started.
bool StartDetached(const ProgramCommand& command);

} // namespace gs
