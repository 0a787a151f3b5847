/*
 * Runs the built programs for tests with every folder they use sent into a test's temporary
 * folder. ProgramEnvironment builds that environment. StartProgram hands it to a QProcess and
 * returns while the program runs; RunProgram waits for the program and gathers its exit code and
 * output. Both find the program through BinaryPath.
 */
#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

namespace gs::test {

QProcessEnvironment ProgramEnvironment(const TempDir& home, const std::map<std::string, std::string>& variables)
{
    // Starts from the runner's own environment, so PATH and the like still reach the program; the
    // lines below override the folder variables.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString folder = QString::fromStdString(home.Path().string());
    environment.insert("GLYPHSMITH_HOME", folder);
    environment.insert("HOME", folder);
    environment.insert("XDG_CONFIG_HOME", folder + "/config");
    environment.insert("XDG_DATA_HOME", folder + "/data");
    environment.insert("TMPDIR", folder + "/tmp");
    // TEMP is dropped so that an inherited value cannot name a temporary folder outside home.
    environment.remove("TEMP");
    QDir().mkpath(folder + "/tmp");
    // A runtime folder of its own: runs of parallel tests must not find each
    // other as the running instance.
    QDir().mkpath(folder + "/runtime");
    // Owner-only access (mode 0700), as the XDG base directory rules ask of a runtime folder.
    QFile::setPermissions(folder + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert("XDG_RUNTIME_DIR", folder + "/runtime");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // Added last, so a variable given here replaces any value set above.
    for (const auto& [name, value] : variables)
        environment.insert(QString::fromStdString(name), QString::fromStdString(value));
    return environment;
}

std::unique_ptr<QProcess> StartProgram(const std::string& program, const QStringList& arguments,
                                       const TempDir& home, const std::map<std::string, std::string>& variables)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(ProgramEnvironment(home, variables));
    process->start(QString::fromStdString(BinaryPath(program).string()), arguments);
    return process;
}

TRun RunProgram(const std::string& program, const QStringList& arguments, const TempDir& home,
                const std::map<std::string, std::string>& variables)
{
    QProcess process;
    process.setProcessEnvironment(ProgramEnvironment(home, variables));
    process.start(QString::fromStdString(BinaryPath(program).string()), arguments);
    // Waits at most 60 seconds. A hung program is killed and waited for, and the default TRun
    // (exit code -1, no output) is returned.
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
