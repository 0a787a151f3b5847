#include "platform/ProgramRestart.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace gs {

ProgramCommand OwnCommandLine()
{
    // The program file as the system knows it: argv[0] may be a bare name
    // found on PATH or relative to a working folder that has changed since.
    return {QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1)};
}

bool StartDetached(const ProgramCommand& command)
{
    return QProcess::startDetached(command.Program, command.Arguments, QDir::currentPath());
}

} // namespace gs
