/*
 * Builds the main window through ProgramAssembly over an Application started on a settings file
 * written into a temporary folder. A fake registry, a recording shell, no instance channel and a
 * counting prompt stand in for the outside. The tests check what the settings decide: the title,
 * the file associations and shell verb, where the window is placed and what hiding it stores, and
 * converter mode. The last two tests cover how MessageBoxPrompt maps buttons, icons and answers.
 */
#include "gui/shell/MainWindow.h"
#include "gui/shell/ProgramAssembly.h"

#include "core/app/AppSettings.h"
#include "core/app/Application.h"
#include "core/base/DebugLog.h"
#include "core/ini/AcceleratedIniFile.h"
#include "gui/toolkit/MessageBoxPrompt.h"
#include "support/ShellFakes.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMdiArea>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

namespace gs {
namespace {

// Answers Ok to every question and counts them, so a test can check that no question was asked.
struct CountingPrompt : UserPrompt {
    int Questions = 0;
    PromptAnswer Ask(const std::string&, const std::string&, PromptButtons, PromptIcon) override
    {
        ++Questions;
        return PromptAnswer::Ok;
    }
};

class MainWindowTest : public ::testing::Test {
protected:
    // Resets the debug log and the application identity, which outlive each Application, so the
    // next test starts from defaults.
    void TearDown() override
    {
        DebugLog::Reset();
        ResetCurrentApplicationIdentity();
    }

    // An application started on a settings file with `settings` as its text.
    Application& Start(const std::string& settings, const std::vector<std::string>& arguments = {})
    {
        test::WriteFileBytes(FDir.File("gsm.ini"), settings);
        // The Application receives the folder, the settings path and the three fakes by reference.
        // The fixture's members must therefore outlive it.
        FApplication = std::make_unique<Application>(FDir.Path().string(), FDir.File("gsm.ini"), FRegistry, FShell,
                                                     FInstances);
        FApplication->Startup(arguments);
        return *FApplication;
    }

    test::TempDir FDir;
    test::FakeRegistry FRegistry;
    test::RecordingShell FShell;
    NoInstanceChannel FInstances;
    CountingPrompt FPrompt;
    std::unique_ptr<Application> FApplication;
};

TEST_F(MainWindowTest, IsAMultipleDocumentFrameTitledWithTheApplicationTitle)
{
    ProgramAssembly program(Start(""), FPrompt);
    MainWindow& window = program.Window();
    EXPECT_FALSE(program.TerminateRequested());
    // With no Branding settings, the title is the bare application title.
    EXPECT_EQ(window.windowTitle(), "Harrowgate Glyphsmith");
    EXPECT_EQ(window.centralWidget(), window.MdiArea());
    EXPECT_NE(qobject_cast<QMdiArea*>(window.centralWidget()), nullptr);
    EXPECT_EQ(FPrompt.Questions, 0) << "the zip library check passes quietly";
}

TEST_F(MainWindowTest, TitleNamesTheEdition)
{
    ProgramAssembly program(Start("[Branding]\nEditionName=Studio\n"), FPrompt);
    MainWindow& window = program.Window();
    // EditionName is added to the title as " - <name> Edition".
    EXPECT_EQ(window.windowTitle(), "Harrowgate Glyphsmith - Studio Edition");
}

TEST_F(MainWindowTest, CreationGuardsAssociationsAndRegistersTheShellVerb)
{
    {
        // Each association set to 1 is made in the order the settings list it, followed by the
        // verb registration. The inner scope ends this program before the second one is built.
        ProgramAssembly program(Start("[Associations]\n.ico=1\n.gc=1\n"), FPrompt);
        EXPECT_EQ(FShell.Calls, (std::vector<std::string>{"associate .ico", "associate .gc", "register verbs"}));
    }
    FShell.Calls.clear();
    // With Guard=0 and ShellIntegration=0, creation makes no shell calls at all.
    ProgramAssembly program(Start("[Associations]\n.ico=1\nGuard=0\nShellIntegration=0\n"), FPrompt);
    EXPECT_TRUE(FShell.Calls.empty());
}

TEST_F(MainWindowTest, ShowingRestoresThePlaceKeptOnTheScreenAndHidingStoresIt)
{
    // The stored place lies off the screen. Showing the window keeps 30 pixels of it on the right
    // edge and moves the top from -20 to the screen's top.
    Application& application = Start("[Windows]\nMainWindowLeft=50000\nMainWindowTop=-20\n"
                                     "MainWindowWidth=400\nMainWindowHeight=300\n");
    ProgramAssembly program(application, FPrompt);
    MainWindow& window = program.Window();
    window.show();
    const QRect screen = window.screen()->geometry();
    EXPECT_EQ(window.x(), screen.right() + 1 - 30);
    EXPECT_EQ(window.y(), screen.top());
    EXPECT_EQ(window.size(), QSize(400, 300));

    window.move(10, 20);
    // Hiding the window stores its position and size in the Windows section.
    window.hide();
    EXPECT_EQ(application.Settings().ReadInteger(WindowsSection, "MainWindowLeft", -1), 10);
    EXPECT_EQ(application.Settings().ReadInteger(WindowsSection, "MainWindowTop", -1), 20);
    EXPECT_EQ(application.Settings().ReadInteger(WindowsSection, "MainWindowWidth", -1), 400);
}

TEST_F(MainWindowTest, TheFirstStartFillsMostOfTheScreenAndTheNextKeepsThePlace)
{
    Application& application = Start("");
    {
        ProgramAssembly program(application, FPrompt);
        MainWindow& window = program.Window();
        window.show();
        const QRect area = window.screen()->availableGeometry();
        // Without a stored place, the window takes four fifths of the available area. For example,
        // a 1920 x 1080 area gives 1536 x 864, centred to within 4 pixels.
        EXPECT_EQ(window.size(), QSize(area.width() * 4 / 5, area.height() * 4 / 5));
        EXPECT_NEAR(window.geometry().center().x(), area.center().x(), 4) << "in the middle";
        window.move(window.x() + 10, window.y());
        window.resize(500, 400);
        window.hide();
    }
    // The second assembly uses the same Application, so it reads the place the first one stored
    // when it was hidden.
    ProgramAssembly again(application, FPrompt);
    again.Window().show();
    EXPECT_EQ(again.Window().size(), QSize(500, 400)) << "the second start keeps the place the user left";
}

TEST_F(MainWindowTest, AWindowStillShownAfterShutdownStoresNothing)
{
    Application& application = Start("");
    {
        ProgramAssembly program(application, FPrompt);
        MainWindow& window = program.Window();
        window.show();
        // Once Shutdown succeeds, the window destroyed at the end of the scope stores nothing. The
        // settings file never gains a Windows section.
        EXPECT_TRUE(application.Shutdown());
    }
    EXPECT_EQ(test::ReadFileBytes(FDir.File("gsm.ini")).find("[Windows]"), std::string::npos);
}

TEST_F(MainWindowTest, ConverterModeHasNoBorder)
{
    // The /hyperconvert start argument gives the window no frame.
    ProgramAssembly program(Start("", {"/hyperconvert"}), FPrompt);
    MainWindow& window = program.Window();
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST(MessageBoxPromptTest, ButtonSetsAndAnswers)
{
    using QB = QMessageBox;
    EXPECT_EQ(MessageBoxPrompt::ButtonsFor(PromptButtons::YesNoCancel), QB::Yes | QB::No | QB::Cancel);
    EXPECT_EQ(MessageBoxPrompt::ButtonsFor(PromptButtons::RetryCancel), QB::Retry | QB::Cancel);
    EXPECT_EQ(MessageBoxPrompt::IconFor(PromptIcon::Error), QB::Critical);
    EXPECT_EQ(MessageBoxPrompt::AnswerFor(QB::No), PromptAnswer::No);
    EXPECT_EQ(MessageBoxPrompt::AnswerFor(QB::NoToAll), PromptAnswer::NoToAll);
    // A button with no matching answer, such as Help, maps to None.
    EXPECT_EQ(MessageBoxPrompt::AnswerFor(QB::Help), PromptAnswer::None);
}

TEST(MessageBoxPromptTest, ReturnsTheButtonTheUserClicked)
{
    QString shownText;
    // Runs inside the message box's own modal loop, records its text and clicks No, which becomes
    // Ask's answer.
    QTimer::singleShot(0, [&shownText] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        box->button(QMessageBox::No)->click();
    });
    MessageBoxPrompt prompt;
    EXPECT_EQ(prompt.Ask("Save changes?", "Caution", PromptButtons::YesNo, PromptIcon::Question),
              PromptAnswer::No);
    EXPECT_EQ(shownText, "Save changes?");
}

} // namespace
} // namespace gs
