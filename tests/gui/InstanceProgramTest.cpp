#include "core/app/ApplicationIdentity.h"
#include "support/ProgramRun.h"
#include "support/TestSupport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

// The editor running in a temporary home, driven from outside the way
// scripts drive it: by a second start and by `glyphsmith --send`.
namespace gs {
namespace {

using test::RunProgram;
using test::TRun;

class InstanceProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This version has started here before, so no first-start window
        // holds the commands back, and no splash delays the start.
        test::WriteFileBytes(FHome.File("gsm.ini"), "[GENERAL]\nLastBuild=" + VersionText(BuildVersionInfo()) +
                                                        "\n[Branding]\nOmitRegularSplash=1\n");
        FFirst = test::StartProgram("glyphsmith", {}, FHome);
        ASSERT_TRUE(FFirst->waitForStarted(10000));
        // The instance is reachable once its socket is there.
        const QString socket = QString::fromStdString(FHome.File("runtime/glyphsmith.socket"));
        QDeadlineTimer deadline(30000);
        while (!QFile::exists(socket) && !deadline.hasExpired())
            QTest::qWait(50);
        ASSERT_TRUE(QFile::exists(socket)) << FFirst->readAllStandardError().toStdString();
    }

    void TearDown() override
    {
        if (FFirst->state() != QProcess::NotRunning) {
            FFirst->kill();
            FFirst->waitForFinished(5000);
        }
    }

    TRun Send(const QStringList& texts)
    {
        return RunProgram("glyphsmith", QStringList{"--send"} + texts, FHome);
    }

    test::TempDir FHome;
    std::unique_ptr<QProcess> FFirst;
};

TEST_F(InstanceProgramTest, ScriptSessionFollowsTheCommandTable)
{
    const TVersionInfo version = BuildVersionInfo();
    const std::string versionReply = "<Version Major=\"" + std::to_string(version.Major) + "\" Minor=\"" +
                                     std::to_string(version.Minor) + "\" Release=\"" +
                                     std::to_string(version.Release) + "\" Build=\"" +
                                     std::to_string(version.Build) + "\">\n";
    // No document: the version replies, GetKey does not.
    TRun run = Send({"<GetVersion>", "<GetKey><Icon0><Width>"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out, versionReply);

    const std::string icon = FHome.File("work.ico");
    std::filesystem::copy_file(test::TestDataPath("icons/png_colour_types.ico"), icon);
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(icon, old);
    // (A missing file would be told in a message box that waits for the
    // user; OpenRequestsTest drives that with real widgets.)
    run = Send({QString::fromStdString("<OpenSkin>" + icon), "<GetOpenedSkin>", "<CheckSectionExists><Icon0>", "<CheckSectionExists><Icon99>",
                "<GetKey><Icon0><Width>", "<SetKey><Icon0><Note>from a script", "<CheckKeyExists><Icon0><Note>",
                "<SaveSkin>", "<CloseSkin>", "<GetOpenedSkin>"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out, "<CurrentlyOpenedSkin><" + icon + ">\n"
                       "<CheckSectionExists><Icon0><true>\n"
                       "<CheckSectionExists><Icon99><false>\n"
                       "<WriteKey><Icon0><Width>4\n"
                       "<CheckKeyExists><Icon0><Note><true>\n");
    // SaveSkin wrote the icon, so CloseSkin had nothing to ask and closed it.
    EXPECT_GT(std::filesystem::last_write_time(icon), old);

    run = Send({"<Shutdown>"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    ASSERT_TRUE(FFirst->waitForFinished(20000));
    EXPECT_EQ(FFirst->exitCode(), 0);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(FHome.File("runtime/glyphsmith.socket"))));
}

TEST_F(InstanceProgramTest, ASecondStartHandsItsFileToTheFirstAndEnds)
{
    std::filesystem::copy_file(test::TestDataPath("icons/png_colour_types.ico"), FHome.File("second.ico"));
    // A bare start only brings the first to the front.
    TRun second = RunProgram("glyphsmith", {}, FHome);
    EXPECT_EQ(second.ExitCode, 0) << second.Err;
    EXPECT_EQ(Send({"<GetOpenedSkin>"}).Out, "");

    second = RunProgram("glyphsmith", {QString::fromStdString(FHome.File("second.ico"))}, FHome);
    EXPECT_EQ(second.ExitCode, 0) << second.Err;
    EXPECT_EQ(Send({"<GetOpenedSkin>"}).Out, "<CurrentlyOpenedSkin><" + FHome.File("second.ico") + ">\n");
}

TEST(InstanceProgramNoInstanceTest, SendWithoutARunningInstanceFails)
{
    test::TempDir home;
    const TRun run = RunProgram("glyphsmith", {"--send", "<GetVersion>"}, home);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "glyphsmith: no running instance\n");
}

} // namespace
} // namespace gs
