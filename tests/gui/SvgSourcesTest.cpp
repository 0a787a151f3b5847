// SVG drawings as the source of icons: each format drawn at its own size,
// the same as librsvg's own command-line renderer draws it, through
// glyphsmith-cli and through the import dialog's widgets.

#include "EditorTestSupport.h"
#include "core/app/IconFormatList.h"
#include "core/icons/BitmapList.h"
#include "core/imaging/ImageFormatConversions.h"
#include "core/imaging/ImageProcessingResampling.h"
#include "gui/toolkit/BitmapImages.h"
#include "gui/operations/ImportSubIconDialog.h"
#include "support/ProgramRun.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QProcess>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace gs {
namespace {

using test::RunProgram;
using test::TRun;

// Anti-aliased edges may round one step apart between two builds of cairo's
// arithmetic; anything more is another picture.
constexpr int SameRenderTolerance = 2;

// Shorthand that turns a std::string into a QString for the Qt calls.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// librsvg's own renderer's picture of `svg` at size x size, or nothing when
// the renderer is not installed (package librsvg2-bin).
std::optional<TBitmap> ReferenceRender(const std::string& svg, int size, const test::TempDir& dir)
{
    // The reference renderer is looked up on PATH; when it is missing, the caller skips the test
    // instead of failing it.
    const QString program = QStandardPaths::findExecutable("rsvg-convert");
    if (program.isEmpty())
        return std::nullopt;
    const std::string png = dir.File("reference-" + std::to_string(size) + ".png");
    QProcess process;
    // Width and height are both set to size, so the reference is a square of exactly the size it
    // is compared against.
    process.start(program, {"-w", QString::number(size), "-h", QString::number(size), Q(svg), "-o", Q(png)});
    // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that returns
    // a value; after a failure the read below still runs.
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return ReadImageFile(png);
}

// Below this alpha a pixel's colour is not compared: it barely shows, and
// the icon file's writer does not keep it (it reads back black).
constexpr int VisibleAlpha = 16;

// The largest difference of a channel; colour counted only where a pixel
// shows in both.
int Difference(const TBitmap& ours, const TBitmap& theirs)
{
    // Sizes are expected to match; if they differ, only the overlapping area is compared.
    EXPECT_EQ(ours.Width(), theirs.Width());
    EXPECT_EQ(ours.Height(), theirs.Height());
    int largest = 0;
    for (int y = 0; y < std::min(ours.Height(), theirs.Height()); ++y)
        for (int x = 0; x < std::min(ours.Width(), theirs.Width()); ++x) {
            const TRGBQuad p = ours.Pixel(x, y);
            const TRGBQuad q = theirs.Pixel(x, y);
            // Alpha is always compared, but colour only where both pixels reach VisibleAlpha:
            // alphas 10 and 200 compare alpha alone and give 190.
            largest = std::max(largest, std::abs(p.Reserved - q.Reserved));
            if (p.Reserved >= VisibleAlpha && q.Reserved >= VisibleAlpha)
                largest = std::max({largest, std::abs(p.Blue - q.Blue), std::abs(p.Green - q.Green),
                                    std::abs(p.Red - q.Red)});
        }
    return largest;
}

// Converts a copy to pf32bit, so both sides of a Difference share one pixel format.
TBitmap As32Bit(TBitmap bitmap)
{
    bitmap.SetPixelFormat(pf32bit);
    return bitmap;
}

// A macro rather than a function, because GTEST_SKIP must return from the test body itself.
#define SKIP_WITHOUT_RENDERER(reference)                                                                     \
    if (!(reference))                                                                                         \
    GTEST_SKIP() << "rsvg-convert (Debian package librsvg2-bin) is not installed; nothing to compare with"

TEST(SvgSources, ConvertDrawsEveryFormatOfAnIconAtItsOwnSize)
{
    test::TempDir dir;
    const std::string svg = test::TestDataPath("svg/badge.svg").string();
    const std::optional<TBitmap> reference16 = ReferenceRender(svg, 16, dir);
    SKIP_WITHOUT_RENDERER(reference16);

    // Each size adds one --format argument, so 16 gives "16x16x32".
    const int sizes[] = {16, 24, 32, 48, 64, 128, 256};
    QStringList arguments{"convert", Q(svg), "-o", Q(dir.File("badge.ico"))};
    for (const int size : sizes)
        arguments << "--format" << QString("%1x%1x32").arg(size);
    const TRun run = RunProgram("glyphsmith-cli", arguments, dir);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;

    const TBitmapList icon = TBitmapList::CreateFromFile(dir.File("badge.ico"));
    // The written icon must hold exactly one format for each requested size.
    ASSERT_EQ(icon.Count(), std::size(sizes));
    for (std::size_t i = 0; i < icon.Count(); ++i) {
        const TBitmap format = As32Bit(*icon.Bitmaps(i));
        SCOPED_TRACE(format.Width());
        // Each format is compared with a reference drawn at its own width, so a format made by
        // scaling another one would not pass.
        const std::optional<TBitmap> reference = ReferenceRender(svg, format.Width(), dir);
        ASSERT_TRUE(reference);
        EXPECT_LE(Difference(format, As32Bit(*reference)), SameRenderTolerance);
        if (format.Width() == 16) {
            // The large render scaled down is another picture: its one-pixel bars blur.
            const std::optional<TBitmap> large = ReferenceRender(svg, 256, dir);
            TBitmap scaled;
            ResampleBitmap(16, 16, rfLanczos3, scaled, As32Bit(*large));
            // A control check: the 256 render shrunk with Lanczos3 differs from the 16 format by
            // more than 40, showing that a tolerance of 2 does tell drawing at size apart from
            // scaling.
            EXPECT_GT(Difference(format, scaled), 40);
        }
    }
}

TEST(SvgSources, ADamagedDrawingIsNamedInOneLineAndWritesNothing)
{
    test::TempDir dir;
    const std::string badge = test::ReadFileBytes(test::TestDataPath("svg/badge.svg"));
    // Keeping only the first half of the bytes leaves a drawing cut off mid-file.
    test::WriteFileBytes(dir.Path() / "cut.svg", badge.substr(0, badge.size() / 2));
    const struct {
        const char* Name;
        QStringList Arguments;
        const char* Output;
    } cases[] = {
        {"convert", {"convert", Q(dir.File("cut.svg")), "-o", Q(dir.File("cut.ico"))}, "cut.ico"},
        {"image", {"image", Q(dir.File("cut.svg")), "-o", Q(dir.File("cut.png"))}, "cut.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRun run = RunProgram("glyphsmith-cli", c.Arguments, dir);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_NE(run.Err.find(dir.File("cut.svg")), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find("damaged SVG picture"), std::string::npos) << run.Err;
        // Exactly one newline on stderr means the failure is a single line that names the file.
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
        // No output file is left behind, not even a partial one.
        EXPECT_FALSE(std::filesystem::exists(dir.File(c.Output)));
    }
}

TEST(SvgSources, ImageCommandDrawsTheRequestedSize)
{
    test::TempDir dir;
    const std::string svg = test::TestDataPath("svg/badge.svg").string();
    const std::optional<TBitmap> reference = ReferenceRender(svg, 20, dir);
    SKIP_WITHOUT_RENDERER(reference);
    const TRun run =
        RunProgram("glyphsmith-cli", {"image", Q(svg), "-o", Q(dir.File("badge.png")), "--resize", "20x20"}, dir);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // The PNG written at --resize 20x20 must match the reference drawn at 20, not a scaled render.
    EXPECT_LE(Difference(As32Bit(ReadImageFile(dir.File("badge.png"))), As32Bit(*reference)), SameRenderTolerance);
}

class SvgImportTest : public test::EditorTest {};

TEST_F(SvgImportTest, TheImportDialogPreviewsAndStoresFormatsDrawnAtTheirOwnSize)
{
    Start();
    const std::string svg = CopyOf("svg/badge.svg", "badge.svg");
    const std::optional<TBitmap> reference16 = ReferenceRender(svg, 16, FDir);
    const std::optional<TBitmap> reference32 = ReferenceRender(svg, 32, FDir);
    SKIP_WITHOUT_RENDERER(reference16);

    // Queues the answer that the fixture's file dialog gives to the next open request: the copied
    // drawing's path.
    FDialogs.Answers.push_back({{svg}, 1});
    QImage preview;
    // The import dialog is modal, so its widgets are driven from a zero-delay timer inside its
    // event loop while Trigger blocks.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ImportSubIconDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "the import dialog is not showing";
        EXPECT_FALSE(dialog->findChild<QAbstractButton*>("TransColourPickerSpeedButton")->isVisible())
            << "a drawing has alpha and needs no transparent colour";
        // Removing every preset size first leaves only the two custom sizes added below, which the
        // section count of 2 then confirms.
        dialog->SelectedList()->selectAll();
        QTest::mouseClick(dialog->findChild<QAbstractButton*>("RemoveButton"), Qt::LeftButton);
        // With proportional sizing off, width and height are set one at a time without changing
        // each other.
        dialog->findChild<QCheckBox*>("ProportionalCheckBox")->setChecked(false);
        for (const int size : {16, 32}) {
            dialog->findChild<QSpinBox*>("WidthEdit")->setValue(size);
            dialog->findChild<QSpinBox*>("HeightEdit")->setValue(size);
            dialog->findChild<QComboBox*>("PixelFormatsComboBox")->setCurrentIndex(ccWindowsXP);
            QTest::mouseClick(dialog->findChild<QAbstractButton*>("CustomAddButton"), Qt::LeftButton);
        }
        // Options that would blur a scaled picture leave a drawing as it is.
        dialog->findChild<QCheckBox*>("ResampleCheckBox")->setChecked(true);
        // ResampleCheckBox is on, yet the 16x16 preview must still match the reference drawn at
        // 16.
        preview = dialog->PreviewOf(TSubIconItem(16, 16, ccWindowsXP));
        QTest::mouseClick(dialog->findChild<QAbstractButton*>("OKButton"), Qt::LeftButton);
    });
    Trigger("NewIconFromImageItem");

    EXPECT_LE(Difference(BitmapOfImage(preview), As32Bit(*reference16)), SameRenderTolerance);
    TSkinFile* icon = FProgram->Manager().Active();
    ASSERT_NE(icon, nullptr);
    // One format section for each custom size added in the dialog.
    const std::vector<std::string> sections = IconFormatSections(*icon);
    ASSERT_EQ(sections.size(), 2u);
    for (const std::string& section : sections) {
        const TBitmap* format = icon->GetImage(section, "Image");
        ASSERT_NE(format, nullptr);
        SCOPED_TRACE(format->Width());
        // Each stored format is matched against the reference drawn at its own width: 16 or 32.
        EXPECT_LE(Difference(As32Bit(*format), As32Bit(format->Width() == 16 ? *reference16 : *reference32)),
                  SameRenderTolerance);
    }
}

TEST_F(SvgImportTest, ADamagedDrawingOpensNothingAndIsToldByName)
{
    Start();
    const std::string badge = test::ReadFileBytes(test::TestDataPath("svg/badge.svg"));
    const std::string cut = FDir.File("cut.svg");
    test::WriteFileBytes(cut, badge.substr(0, badge.size() / 2));
    FDialogs.Answers.push_back({{cut}, 1});
    Trigger("NewIconFromImageItem");
    // Nothing opens, and the prompt gets exactly one text, which contains the cut file's path.
    EXPECT_EQ(FProgram->Manager().Count(), 0);
    const std::vector<std::string> told = FPrompt.TakeTexts();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(cut), std::string::npos) << told[0];
}

} // namespace
} // namespace gs
