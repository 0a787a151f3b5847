/*
 * Runs glyphsmith-cli once per row of option errors across its commands and compares the whole
 * error text byte for byte, so the command prefix, the wording and the closing newline all count.
 * The files the rows name do not exist, so a matching message shows the option is refused before
 * any input is read. Each row runs in a fresh temporary folder and must leave stdout empty and no
 * "out" file behind.
 */
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>

// Every command of glyphsmith-cli reads its options the same way and refuses
// a missing value, a number out of range and an unknown option with the
// same words, on one line, writing nothing.
namespace gs {
namespace {

using test::RunProgram;
using test::TRun;

TEST(CliOptionErrors, EveryCommandRefusesBadOptionsAlike)
{
    struct TCase {
        QStringList Arguments;
        const char* Error;
    };
    // Number options report their allowed range and echo the refused text, so "1.5" is refused for
    // --gamma as not a whole number even though it lies between -100 and 100.
    const TCase cases[] = {
        {{"info", "a.ico", "--bogus"}, "glyphsmith-cli info: unknown option '--bogus'\n"},
        {{"extract", "a.ico", "-o"}, "glyphsmith-cli extract: option -o needs a folder\n"},
        {{"create", "a.png", "-o"}, "glyphsmith-cli create: option -o needs a file name\n"},
        {{"icl", "pack", "a.ico", "-x"}, "glyphsmith-cli icl: unknown option '-x'\n"},
        {{"icl", "unpack", "a.icl", "-o"}, "glyphsmith-cli icl: option -o needs a value\n"},
        {{"image", "a.png", "--resize"}, "glyphsmith-cli image: option --resize needs a value\n"},
        {{"image", "a.png", "-o", "b.png", "--sharpen"}, "glyphsmith-cli image: unknown option '--sharpen'\n"},
        {{"convert", "a.png", "-o", "a.ico", "--format"}, "glyphsmith-cli convert: option --format needs a value\n"},
        {{"batch", "create", "src", "dst", "--quick"}, "glyphsmith-cli batch: unknown option '--quick'\n"},
        {{"recolor", "a.png", "-o", "out", "--hue-shift", "360"},
         "glyphsmith-cli recolor: --hue-shift takes a whole number from -359 to 359, not '360'\n"},
        {{"recolor", "a.png", "-o", "out", "--gamma", "1.5"},
         "glyphsmith-cli recolor: --gamma takes a whole number from -100 to 100, not '1.5'\n"},
        {{"recolor", "a.png", "-o", "out", "--mode"}, "glyphsmith-cli recolor: option --mode needs a value\n"},
        {{"skin", "a.ico", "-o", "out", "--overlay-transparency", "-1"},
         "glyphsmith-cli skin: --overlay-transparency takes a whole number from 0 to 255, not '-1'\n"},
        {{"skin", "a.ico", "-o", "out", "--tint"}, "glyphsmith-cli skin: unknown option '--tint'\n"},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.Arguments.join(' ').toStdString());
        test::TempDir home;
        QStringList arguments = row.Arguments;
        // Only an argument that is exactly "out" is swapped for a path inside the temporary
        // folder, so the file checked below is the one the command would have written.
        for (QString& argument : arguments)
            if (argument == "out")
                argument = QString::fromStdString(home.File("out"));
        const TRun run = RunProgram("glyphsmith-cli", arguments, home);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Err, row.Error);
        EXPECT_EQ(run.Out, "");
        EXPECT_FALSE(std::filesystem::exists(home.File("out")));
    }
}

} // namespace
} // namespace gs
