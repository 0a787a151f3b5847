#include "core/app/AboutBox.h"
#include "core/app/Application.h"
#include "core/app/FileOpening.h"
#include "core/base/DebugLog.h"
#include "core/base/Exceptions.h"
#include "core/ini/AcceleratedIniFile.h"
#include "gui/shell/GuardedApplication.h"
#include "gui/shell/LanguageChange.h"
#include "gui/shell/MainWindow.h"
#include "gui/toolkit/MessageBoxPrompt.h"
#include "gui/shell/ProgramAssembly.h"
#include "gui/shell/TextCommandHost.h"
#include "platform/ApplicationPaths.h"
#include "platform/IniRegistry.h"
#include "platform/LocalTextCommandChannel.h"
#include "platform/ProgramRestart.h"
#include "platform/XdgShellIntegration.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> CommandLineArguments()
{
    std::vector<std::string> arguments;
    const QStringList all = QCoreApplication::arguments();
    for (qsizetype i = 1; i < all.size(); ++i)
        arguments.push_back(all[i].toStdString());
    return arguments;
}

// Shows the main window and runs the event loop; the exit code of the loop.
// `restart` tells whether the program asked for a new instance of itself.
int RunMainWindow(gs::GuardedApplication& qtApplication, gs::Application& application,
                  gs::MessageBoxPrompt& prompt, bool& restart)
{
    gs::ProgramAssembly program(application, prompt);
    if (program.TerminateRequested())
        return 1;
    if (!program.TextCommands().Listen(gs::InstanceSocketPath()))
        gs::DebugMessageImportant("Other programs cannot reach this instance through text commands");
    prompt.SetParent(&program.Window());
    // The start-up documents wait for the splash, when there is one.
    const bool splash = gs::ShowsSplash(application.Mode(), gs::ReadOmitRegularSplash(application.Settings()));
    if (splash)
        program.ShowSplash();
    program.Window().show();
    if (!splash)
        program.FinishStartup();
    int exitCode = 1;
    try {
        exitCode = qtApplication.exec();
    } catch (const gs::Exception& error) {
        gs::ReportEscapedException(error);
    }
    // The window goes with this function; the shutdown's messages have no parent.
    prompt.SetParent(nullptr);
    restart = program.Languages().RestartRequested();
    return exitCode;
}

} // namespace

int main(int argc, char** argv)
{
    // "--send TEXT..." talks to the running instance and needs no windows.
    if (argc > 1 && std::strcmp(argv[1], "--send") == 0) {
        QCoreApplication client(argc, argv);
        return gs::SendTextCommands(std::vector<std::string>(argv + 2, argv + argc), stdout, stderr);
    }
    gs::GuardedApplication qtApplication(argc, argv);
    QCoreApplication::setApplicationName(QString::fromUtf8(gs::ProductName.data(),
                                                           static_cast<qsizetype>(gs::ProductName.size())));

    const auto paths = gs::ApplicationPaths::Detect();
    paths.EnsureSettingsFolder();
    gs::IniRegistry registry(paths.RegistryFileName());
    try {
        registry.RecordProgramPath(paths.ProgramPath());
    } catch (const std::exception& error) {
        gs::DebugMessageImportant(std::string("The program's path could not be recorded: ") + error.what());
    }
    gs::XdgShellOptions shellOptions;
    shellOptions.IconThemeSource = paths.ApplicationFolder() + "icons/hicolor";
    gs::XdgShellIntegration shell(paths.ProgramPath(), shellOptions);
    gs::ForwardToRunningInstanceChannel instances;
    gs::Application application(paths.ApplicationFolder(), paths.SettingsFileName(), registry, shell,
                                instances);
    gs::MessageBoxPrompt prompt;
    application.SetPrompt(&prompt);

    // A start from a terminal learns there too why its file cannot be
    // opened; the window (this one or the running instance's) says it as well.
    const std::vector<std::string> arguments = CommandLineArguments();
    const std::string startupProblem = gs::StartupFileProblem(arguments);
    if (!startupProblem.empty())
        std::fprintf(stderr, "glyphsmith: %s\n", startupProblem.c_str());

    int exitCode = 0;
    bool restart = false;
    try {
        switch (application.Startup(arguments)) {
        case gs::RunMode::Forward:
            exitCode = startupProblem.empty() ? 0 : 1;
            break;
        case gs::RunMode::Uninstall:
            break;
        case gs::RunMode::Install:
            // The installer learns whether the settings file could be written.
            return application.Shutdown() ? 0 : 1;
        case gs::RunMode::Converter:
        case gs::RunMode::Normal:
            exitCode = RunMainWindow(qtApplication, application, prompt, restart);
            break;
        }
    } catch (const gs::Exception& error) {
        gs::ReportEscapedException(error);
        exitCode = 1;
    }
    application.Shutdown();
    // The new instance starts only now: this one's window, with its socket for
    // text commands, is gone and its settings are written, so the new one
    // reads them and is not taken for a second start.
    if (restart && !gs::StartDetached(gs::OwnCommandLine())) {
        gs::DebugMessageImportant("The program could not be started again");
        return 1;
    }
    return exitCode;
}
