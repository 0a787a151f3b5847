/*
 * Tests a zip archiver that packs a folder tree and unpacks an archive into a target folder,
 * refusing entries whose names or types would place data outside it. MakeArchive writes archives
 * directly through libzip, so names that the archiver would never produce can be tested.
 * RecordingPrompt collects the messages shown to the user. The tests use it to check that nothing
 * is asked on success and that a missing library is reported once.
 */
#include "platform/LibZipArchiver.h"

#include "core/base/Exceptions.h"
#include "platform/ZipLibrary.h"
#include "support/ShellFakes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace gs {
namespace {

namespace fs = std::filesystem;

struct TEntry {
    std::string Name;
    std::string Contents;
    // Marks the entry as a symbolic link whose target is Contents.
    bool SymbolicLink = false;
};

// An archive written with libzip itself, entry names exactly as given.
void MakeArchive(const fs::path& path, const std::vector<TEntry>& entries)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const TEntry& entry : entries) {
        // A free flag of 0 leaves the buffer owned by the caller; the entries' strings stay alive
        // until zip_close, which is where libzip reads the data.
        zip_source_t* data = zip_source_buffer(archive, entry.Contents.data(), entry.Contents.size(), 0);
        // ZIP_FL_ENC_RAW stores the name bytes exactly as given, without converting them.
        const zip_int64_t index = zip_file_add(archive, entry.Name.c_str(), data, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << entry.Name;
        // The upper 16 bits of the external attributes hold the Unix mode, and S_IFLNK there marks
        // the entry as a symbolic link.
        if (entry.SymbolicLink)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    // A failed ASSERT returns only from this helper, so the calling test keeps running and its own
    // checks then fail.
    ASSERT_EQ(zip_close(archive), 0);
}

TEST(LibZipArchiver, PacksAndUnpacksAFolderTree)
{
    test::TempDir dir;
    const fs::path source = dir.Path() / "skin";
    fs::create_directories(source / "parts" / "deep");
    test::WriteFileBytes(source / "main.ini", "[Skin]\r\nName=Test\r\n");
    test::WriteFileBytes(source / "parts" / "button.png", std::string(70000, '\x89'));
    test::WriteFileBytes(source / "parts" / "deep" / "empty.bmp", "");

    test::RecordingPrompt prompt;
    LibZipArchiver zip(prompt);
    const fs::path archive = dir.Path() / "skin.zip";
    // A file already at the archive path must be replaced; the count and the unpacked contents
    // show only the three packed files.
    test::WriteFileBytes(archive, "old archive");
    // The return value counts files only; the folders "parts" and "deep" are not counted.
    EXPECT_EQ(zip.ZipFiles(archive, source), 3u);

    const fs::path unpacked = dir.Path() / "work";
    const TUnzipReport report = zip.UnZipFiles(unpacked, archive);
    EXPECT_EQ(report.FilesWritten, 3u);
    EXPECT_TRUE(report.Refused.empty());
    for (const char* name : {"main.ini", "parts/button.png", "parts/deep/empty.bmp"})
        EXPECT_EQ(test::ReadFileBytes(unpacked / name), test::ReadFileBytes(source / name)) << name;
    EXPECT_TRUE(prompt.Asked.empty());
}

TEST(LibZipArchiver, RefusesEntriesThatLeaveTheTargetFolder)
{
    test::TempDir dir;
    const fs::path archive = dir.Path() / "crafted.zip";
    // Six entries try different ways out: a parent step, an absolute path, a climb after a
    // subfolder, backslash separators, a drive letter, and a symbolic link. Only kept/file.txt
    // lies inside the target.
    MakeArchive(archive, {{"../escaped.txt", "x"},
                          {"/tmp/absolute.txt", "x"},
                          {"inner/../../escaped2.txt", "x"},
                          {"..\\escaped3.txt", "x"},
                          {"C:\\escaped4.txt", "x"},
                          {"link", "/etc/passwd", true},
                          {"kept/file.txt", "kept"}});

    const fs::path target = dir.Path() / "target" / "work";
    test::RecordingPrompt prompt;
    const TUnzipReport report = LibZipArchiver(prompt).UnZipFiles(target, archive);
    EXPECT_EQ(report.FilesWritten, 1u);
    EXPECT_EQ(report.Refused.size(), 6u);
    EXPECT_EQ(test::ReadFileBytes(target / "kept" / "file.txt"), "kept");
    EXPECT_FALSE(fs::exists(target / "link"));
    // Walks the whole temporary folder so that any file written outside the target would show up.
    std::vector<fs::path> written;
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path()))
        if (entry.is_regular_file() && entry.path() != archive)
            written.push_back(entry.path());
    EXPECT_EQ(written, std::vector<fs::path>{target / "kept" / "file.txt"});
}

TEST(LibZipArchiver, ReportsArchivesItCannotUse)
{
    test::TempDir dir;
    test::WriteFileBytes(dir.Path() / "fake.zip", "this is not an archive");
    test::RecordingPrompt prompt;
    LibZipArchiver zip(prompt);
    // Both a file that is not an archive and a missing file throw EFileError.
    EXPECT_THROW(zip.UnZipFiles(dir.Path() / "out", dir.Path() / "fake.zip"), EFileError);
    EXPECT_THROW(zip.UnZipFiles(dir.Path() / "out", dir.Path() / "missing.zip"), EFileError);

    fs::create_directories(dir.Path() / "empty");
    const fs::path archive = dir.Path() / "empty.zip";
    // An empty folder packs zero files but still gives an archive that unpacks.
    EXPECT_EQ(zip.ZipFiles(archive, dir.Path() / "empty"), 0u);
    EXPECT_EQ(zip.UnZipFiles(dir.Path() / "out", archive).FilesWritten, 0u) << "an empty archive is valid";
}

TEST(LibZipArchiver, WithoutAUsableLibzipTellsOnceAndHandlesNoArchive)
{
    // Not found, and found without the functions the archiver calls (zlib).
    for (const char* fileName : {"libglyphsmith-no-such-library.so.0", "libz.so.1"}) {
        SCOPED_TRACE(fileName);
        const TZipLibrary library = LoadZipLibrary(fileName);
        ASSERT_FALSE(library.Usable());
        test::TempDir dir;
        fs::create_directories(dir.Path() / "folder");
        test::WriteFileBytes(dir.Path() / "folder" / "file.txt", "x");
        test::RecordingPrompt prompt;
        LibZipArchiver zip(prompt, library);
        EXPECT_THROW(zip.ZipFiles(dir.Path() / "packed.zip", dir.Path() / "folder"), EFileError);
        EXPECT_THROW(zip.UnZipFiles(dir.Path() / "out", dir.Path() / "packed.zip"), EFileError);
        // Two failed calls produce only one prompt.
        EXPECT_EQ(prompt.Asked.size(), 1u) << "the check is made once per archiver";
        // Neither the archive nor the output folder is created when libzip cannot be used.
        EXPECT_FALSE(fs::exists(dir.Path() / "packed.zip"));
        EXPECT_FALSE(fs::exists(dir.Path() / "out"));
    }
}

} // namespace
} // namespace gs
