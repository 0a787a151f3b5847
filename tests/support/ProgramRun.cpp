#include "support/ProgramRun.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

namespace gs::test {

TRun RunProgram(const std::string& program, const QStringList& arguments, const TempDir& home,
                const std::map<std::string, std::string>& variables)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString folder = QString::fromStdString(home.Path().string());
    environment.insert("GLYPHSMITH_HOME", folder);
    environment.insert("HOME", folder);
    environment.insert("XDG_CONFIG_HOME", folder + "/config");
    environment.insert("XDG_DATA_HOME", folder + "/data");
    environment.insert("TMPDIR", folder + "/tmp");
    environment.remove("TEMP");
    QDir().mkpath(folder + "/tmp");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    for (const auto& [name, value] : variables)
        environment.insert(QString::fromStdString(name), QString::fromStdString(value));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QString::fromStdString(BinaryPath(program).string()), arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    TRun run;
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = process.readAllStandardOutput().toStdString();
    run.Err = process.readAllStandardError().toStdString();
    return run;
}

} // namespace gs::test
