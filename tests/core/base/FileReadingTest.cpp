/*
 * Tests for the file readers and the atomic file replacement. `ReadWholeFile`, `ReadFileIfExists`
 * and `TMappedFile` must return the same bytes for the same file. Where they fail, they throw
 * `EFileError` with the same message. `ReadFileIfExists` alone reports a missing file as an empty
 * optional. `ReplaceFileAtomically` lets a writer fill a temporary file and then moves it over the
 * target. The tests check that a failure keeps the old target and leaves no temporary file behind.
 */
#include "core/base/FileReading.h"

#include "core/base/Exceptions.h"
#include "core/base/SafeSave.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace gs {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// Copies the mapped bytes into a string while `file` is still open, so they can be compared with
// the other readers' results.
std::string MappedText(const fs::path& path)
{
    const TMappedFile file(path);
    return std::string(reinterpret_cast<const char*>(file.Bytes().data()), file.Bytes().size());
}

// Turns an `EFileError` into its message for direct comparison. Other exception types are not
// caught and fail the test.
std::string FailureOf(const std::function<void()>& read)
{
    try {
        read();
    } catch (const EFileError& error) {
        return error.what();
    }
    return "no failure";
}

TEST(FileReadingTest, EveryReaderGivesTheBytesOrTheSameWords)
{
    TempDir dir;
    const fs::path file = dir.Path() / "a.bin";
    // The length is passed explicitly because the leading NUL would end a C-string constructor.
    // The NUL and 0xFF bytes check that reading keeps binary data unchanged.
    const std::string bytes("\0\x01text\xff", 7);
    WriteFileBytes(file, bytes);
    WriteFileBytes(dir.Path() / "empty", "");
    const fs::path missing = dir.Path() / "missing";

    EXPECT_EQ(ReadWholeFile(file), bytes);
    EXPECT_EQ(ReadFileIfExists(file), bytes);
    EXPECT_EQ(MappedText(file), bytes);
    EXPECT_EQ(ReadWholeFile(dir.Path() / "empty"), "");
    EXPECT_EQ(MappedText(dir.Path() / "empty"), "");

    // A missing file is a normal answer only where the caller asks for one.
    EXPECT_EQ(ReadFileIfExists(missing), std::nullopt);
    // A path below a missing folder also counts as missing, not as an error.
    EXPECT_EQ(ReadFileIfExists(missing / "below"), std::nullopt);
    const std::string notThere = "cannot open " + missing.string() + ": No such file or directory";
    EXPECT_EQ(FailureOf([&] { ReadWholeFile(missing); }), notThere);
    EXPECT_EQ(FailureOf([&] { TMappedFile mapped(missing); }), notThere);

    const std::string folder = dir.Path().string() + " is a folder, not a file";
    EXPECT_EQ(FailureOf([&] { ReadWholeFile(dir.Path()); }), folder);
    // A folder is an error even for `ReadFileIfExists`, so it is never mistaken for a missing
    // file.
    EXPECT_EQ(FailureOf([&] { ReadFileIfExists(dir.Path()); }), folder);
    EXPECT_EQ(FailureOf([&] { TMappedFile mapped(dir.Path()); }), folder);
}

TEST(ReplaceFileAtomicallyTest, AFailingWriterLeavesTheTargetAndNoTemporaryFile)
{
    TempDir dir;
    const fs::path target = dir.Path() / "archive.zip";
    WriteFileBytes(target, "old");
    EXPECT_THROW(ReplaceFileAtomically(target,
                                       [](const fs::path& temporary) {
                                           WriteFileBytes(temporary, "half");
                                           throw EFileError("the entry is damaged");
                                       }),
                 EFileError);
    EXPECT_EQ(ReadFileBytes(target), "old");
    // Exactly one entry remains, the target itself, so the half-written temporary file was removed
    // when the writer threw.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);

    // A writer that replaces the temporary file by a new one of its own, as
    // libzip does, still has its file put in place with the target's mode.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ReplaceFileAtomically(target, [](const fs::path& temporary) {
        const fs::path other = temporary.string() + ".own";
        WriteFileBytes(other, "new");
        fs::rename(other, temporary);
    });
    EXPECT_EQ(ReadFileBytes(target), "new");
    // The new file takes the target's mode (owner read and write, group read), even though the
    // writer created it fresh.
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

} // namespace
} // namespace gs
