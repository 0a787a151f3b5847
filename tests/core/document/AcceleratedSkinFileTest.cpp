/*
 * Tests a skin definition document kept as an INI-style text file, driven through a recording host
 * (FHost) and RecordingWindow. The document reports changes along two paths: text calls and
 * messages to the host it was connected to, and view events to the window bound to it. The cases
 * cover five areas: detecting the document type, when each notification fires, writing erasures
 * through to disk, building titles from the source file name, and loading images from the document
 * folder. They also cover writing the file with its notice when freed and routing a Save to Save
 * As. Each test writes its definition file first, constructs the document on it, and connects a
 * host and window only where notifications are checked.
 */
#include "core/document/AcceleratedSkinFile.h"

#include "core/base/DebugLog.h"
#include "support/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace gs {
namespace {

using test::ReadFileBytes;
using test::WriteFileBytes;

// A document window that records the events it receives on its own lists.
class RecordingWindow : public TIntegratorCore {
public:
    // Subscribes to every event number from 0 up to ViewEventCount - 1, so any view event the
    // document dispatches lands in Events, even when the document is null as in the second window
    // below.
    explicit RecordingWindow(TViewDocument* document) : TIntegratorCore(document)
    {
        for (int event = 0; event < ViewEventCount; ++event)
            Subscribe(this, event);
    }
    std::string GetID() const override { return "RecordingWindow"; }
    // Appends in arrival order and keeps duplicates, so tests compare whole sequences such as two
    // veDocumentModified entries for two writes.
    void EventDispatcher(int event) override { Events.push_back(event); }
    std::vector<int> Events;

protected:
    std::string CurrentCaption() const override { return "Window"; }
};

class SkinFileTest : public test::DocumentTestBase {
protected:
    // Every call overwrites the same definition.ici in the test folder, so a test needing two
    // documents writes its second file under another name.
    std::string WriteDocument(const std::string& text)
    {
        const std::string path = FDir.File("definition.ici");
        WriteFileBytes(path, text);
        return path;
    }
};

// A [Source] section with a File key marks an icon document; a full load builds the definition
// while a probe loads neither the definition nor the image cache, and a Path key alone gives type
// 0.
TEST_F(SkinFileTest, DetectsIconDocumentsByTheirSourceKey)
{
    const std::string icon = WriteDocument("[Source]\r\nFile=/icons/a.ico\r\n[Skin]\r\nVersion=2\r\n");
    TSkinFile detected(icon, DetectDocumentMode);
    EXPECT_EQ(detected.DocumentType(), IconDocumentType);
    EXPECT_NE(detected.Definition(), nullptr);

    const auto probe = TSkinFile::CreateProbe(icon, ProbeDocumentMode);
    EXPECT_EQ(probe->DocumentType(), IconDocumentType);
    EXPECT_EQ(probe->Definition(), nullptr);
    EXPECT_EQ(probe->ImageCache(), nullptr);

    const std::string other = FDir.File("other.ini");
    WriteFileBytes(other, "[Source]\r\nPath=/icons/a.ico\r\n");
    EXPECT_EQ(TSkinFile(other, DetectDocumentMode).DocumentType(), 0);
}

TEST_F(SkinFileTest, FirstChangeNotifiesTheMainWindowThenOnlyTheViews)
{
    TSkinFile document(WriteDocument("[Source]\r\nFile=/icons/a.ico\r\n"), IconDocumentMode);
    FHost.Connect(document);
    RecordingWindow window(&document);

    // Writing the value already stored counts as no change: the document stays unmodified and the
    // window receives nothing.
    document.WriteString("Source", "File", "/icons/a.ico");
    EXPECT_FALSE(document.Modified());
    EXPECT_TRUE(window.Events.empty());

    document.WriteString("Source", "File", "/icons/b.ico");
    document.WriteString("Icon0", "Width", "32");
    // Two real changes produce one NotifyModification to the host, only on the first change, but
    // one veDocumentModified per change to the window.
    EXPECT_EQ(FHost.Calls, std::vector<std::string>{"NotifyModification"});
    EXPECT_EQ(window.Events, (std::vector<int>{veDocumentModified, veDocumentModified}));

    window.Events.clear();
    document.UpdateFile(); // writing inside the update bracket dispatches nothing
    EXPECT_TRUE(window.Events.empty());

    RecordingWindow second(nullptr);
    // A document binds a single window, so a second bind throws and the first binding stays.
    EXPECT_THROW(document.BindWindow(&second), Exception);
    EXPECT_EQ(document.BoundWindow(), &window);
}

TEST_F(SkinFileTest, EachDocumentReportsOnlyToTheHostsItWasGiven)
{
    TSkinFile first(WriteDocument("[Source]\r\nFile=/icons/a.ico\r\n"), IconDocumentMode);
    WriteFileBytes(FDir.File("second.ici"), "[Source]\r\nFile=/icons/a.ico\r\n[Icon7]\r\n[Icon8]\r\n");
    TSkinFile second(FDir.File("second.ici"), IconDocumentMode);
    test::RecordingDocumentHost otherHost;
    FHost.Connect(first);
    otherHost.Connect(second);
    FHost.Active = &first;
    otherHost.Active = &second;
    RecordingWindow firstWindow(&first);
    RecordingWindow secondWindow(&second);

    second.WriteString("Source", "File", "/icons/b.ico");
    // Erasing a section sends the host a DeleteSection message naming the section, followed by
    // Reload.
    second.EraseSection("Icon7");
    EXPECT_TRUE(FHost.Calls.empty());
    EXPECT_TRUE(FHost.TextMessages.empty());
    EXPECT_EQ(otherHost.Calls, std::vector<std::string>{"NotifyModification"});
    EXPECT_EQ(otherHost.TextMessages, (std::vector<std::string>{"<DeleteSection><Icon7>", "<Reload>"}));

    // Disconnected, a document tells nobody and still works.
    second.Connect({});
    // Clearing the flag here lets the next check show that a write still marks the document
    // modified with no host attached.
    second.ClearModified();
    second.WriteString("Source", "File", "/icons/c.ico");
    second.EraseSection("Icon8");
    EXPECT_TRUE(second.Modified());
    // The counts stay at the one call and two messages recorded before the disconnect.
    EXPECT_EQ(otherHost.Calls.size(), 1u);
    EXPECT_EQ(otherHost.TextMessages.size(), 2u);
}

TEST_F(SkinFileTest, ErasingReachesTheFileAtOnce)
{
    const std::string path =
        WriteDocument("; kept comment\r\n[Source]\r\nFile=/icons/a.ico\r\n[Icon0]\r\nImage=Icon0.png\r\nName=x\r\n"
                      "[Icon1]\r\nImage=Icon1.png\r\n");
    TSkinFile document(path, IconDocumentMode);
    FHost.Connect(document);
    FHost.Active = &document;

    // The erase is written straight to disk, and the leading comment line survives the rewrite.
    document.EraseSection("Icon1");
    EXPECT_EQ(ReadFileBytes(path),
              "; kept comment\r\n[Source]\r\nFile=/icons/a.ico\r\n[Icon0]\r\nImage=Icon0.png\r\nName=x\r\n");
    // Deleting a key is answered with Repaint, not the Reload that follows a deleted section.
    document.DeleteKey("Icon0", "Name");
    EXPECT_EQ(ReadFileBytes(path), "; kept comment\r\n[Source]\r\nFile=/icons/a.ico\r\n[Icon0]\r\nImage=Icon0.png\r\n");
    EXPECT_FALSE(document.SectionExists("Icon1"));
    EXPECT_FALSE(document.KeyExists("Icon0", "Name"));
    EXPECT_EQ(FHost.TextMessages,
              (std::vector<std::string>{"<DeleteSection><Icon1>", "<Reload>", "<DeleteKey><Icon0><Name>", "<Repaint>"}));

    std::filesystem::remove(path);
    std::filesystem::create_directory(path); // the file can no longer be written
    // With a directory standing at the file's path, the immediate write fails and the erase throws
    // EIniWriteError.
    EXPECT_THROW(document.EraseSection("Icon0"), EIniWriteError);
}

TEST_F(SkinFileTest, TitlesOfIconDocuments)
{
    const struct {
        const char* Source;
        const char* IconName;
        const char* DisplayName;
        const char* Caption;
    } cases[] = {
        // A document that does not keep its icon's name knows its place.
        {"/icons/Tools.icl,3", "", "Tools (Icon 3)", "Tools (Icon 3) - (Icon)"},
        {"/programs/Setup.EXE,12", "", "Setup (Icon 12)", "Setup (Icon 12) - (Icon)"},
        {"/programs/shell.dll,4", "Folder", "shell (Folder)", "shell (Folder) - (Icon)"},
        {"/icons/App.ico", "Folder", "App", "App - (Icon)"},
        {"Undefined3.ico", "", "Undefined3", "Undefined3 - (Icon)"},
    };
    for (const auto& row : cases) {
        // An empty IconName writes no Name line, so that case exercises the index-only title.
        const std::string name = *row.IconName ? std::string("Name=") + row.IconName + "\r\n" : "";
        TSkinFile document(WriteDocument("[Source]\r\nFile=x\r\n" + name), IconDocumentMode);
        document.SetSourceFileName(row.Source);
        EXPECT_EQ(document.GetTitle(TitleDisplayName), row.DisplayName);
        EXPECT_EQ(document.GetTitle(TitleCaption), row.Caption);
        EXPECT_EQ(document.GetTitle(TitleTypeName), "Icon");
    }

    TSkinFile other(FDir.File("other.ini"), DetectDocumentMode);
    other.SetSourceFileName("/skins/first.zip");
    // The source file name can be set only once; the second call throws and the first name is
    // kept.
    EXPECT_THROW(other.SetSourceFileName("/skins/second.zip"), Exception);
    EXPECT_EQ(other.SourceFileName(), "/skins/first.zip");
}

TEST_F(SkinFileTest, WritesTheKeysOfAnIconFormat)
{
    TSkinFile document(WriteDocument("[Source]\r\nFile=x\r\n"), IconDocumentMode);
    // Arguments 32, 24, 8 give width, height and pixel format. HashCode joins them as "32,24,8",
    // and Name reads "32 x 24 - 256 colors".
    document.WriteIconFormat("Icon2", "Icon2.png", 32, 24, 8);
    EXPECT_EQ(document.ReadString("Icon2", "Image", ""), "Icon2.png");
    EXPECT_EQ(document.ReadInteger("Icon2", "Width", 0), 32);
    EXPECT_EQ(document.ReadInteger("Icon2", "Height", 0), 24);
    EXPECT_EQ(document.ReadInteger("Icon2", "PixelFormat", 0), 8);
    EXPECT_EQ(document.ReadString("Icon2", "HashCode", ""), "32,24,8");
    EXPECT_EQ(document.ReadString("Icon2", "Name", ""), "32 x 24 - 256 colors");

    FPreferences.DescriptiveNames = false; // the caption names the depth regardless
    document.WriteIconFormat("Icon3", "Icon3.png", 48, 48, 32);
    // The 32 depth is named "Windows XP" in the caption even with descriptive names turned off.
    EXPECT_EQ(document.ReadString("Icon3", "Name", ""), "48 x 48 - Windows XP");
}

TEST_F(SkinFileTest, ImagesComeFromTheCacheOfTheDocumentFolder)
{
    const std::string path = WriteDocument("[Source]\r\nFile=x\r\n[Icon0]\r\nImage=Icon0.bmp\r\nImageMask=\r\n"
                                           "[Icon1]\r\nImage=missing.png\r\n");
    // A 1x1 24-bit BMP.
    WriteFileBytes(FDir.File("Icon0.bmp"),
                   std::string("BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0\0\0\0\0\x04\0\0\0"
                               "\x13\x0b\0\0\x13\x0b\0\0\0\0\0\0\0\0\0\0\x10\x20\x30\0",
                               58));
    TSkinFile document(path, IconDocumentMode);
    ASSERT_NE(document.ImageCache(), nullptr);
    // The relative Image value is looked up in the folder of the definition file through the
    // document's image cache.
    const TBitmap* image = document.GetImage("Icon0", "Image");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Pixel(0, 0), (TRGBQuad{0x10, 0x20, 0x30, 0xFF}));
    // A missing key, an empty mask value and an absent image file each give nullptr rather than
    // throwing.
    EXPECT_EQ(document.GetImage("Icon0", "Nothing"), nullptr);
    EXPECT_EQ(document.GetMask("Icon0", "Image"), nullptr) << "an empty mask value";
    EXPECT_EQ(document.GetImage("Icon1", "Image"), nullptr);
}

TEST_F(SkinFileTest, WritesItselfWithTheNoticeWhenFreedModified)
{
    const std::string path = FDir.File("new.ici");
    {
        // The path does not exist yet, and the document is freed at the closing brace while
        // modified, which makes it write its file.
        TSkinFile document(path, IconDocumentMode);
        document.WriteString("Source", "File", "/icons/a.ico");
    }
    const std::string text = ReadFileBytes(path);
    EXPECT_TRUE(text.starts_with("; This Icon document was written by Glyphsmith")) << text;
    // Exactly four semicolons are expected in the whole file, and the written keys contain none.
    EXPECT_EQ(std::count(text.begin(), text.end(), ';'), 4) << text;
    EXPECT_NE(text.find("open.\r\n\r\n\r\n[Source]\r\nFile=/icons/a.ico\r\n"), std::string::npos)
        << "two empty lines after the notice: " << text;
}

TEST_F(SkinFileTest, NewIconsAndProgramsAreSavedUnderANewName)
{
    for (const char* source : {"Undefined3.ico", "/programs/tool.dll,2", "/programs/tool.exe"}) {
        // Calls is cleared for each source, so Calls[0] is the NotifyModification from the write
        // below, and Calls[1] and Calls[2] belong to SaveDocument.
        FHost.Calls.clear();
        TSkinFile document(WriteDocument("[Source]\r\nFile=x\r\n"), IconDocumentMode);
        FHost.Connect(document);
        RecordingWindow window(&document);
        document.SetSourceFileName(source);
        document.WriteString("Source", "File", source);
        // For an undefined icon, a dll with an index, or an exe, Save goes through the host as
        // SaveBegins then SaveDocumentAs rather than writing in place.
        document.SaveDocument();
        EXPECT_EQ(FHost.Calls[1], "SaveBegins") << source;
        EXPECT_EQ(FHost.Calls[2], "SaveDocumentAs") << source;
        EXPECT_TRUE(document.Modified()) << "a cancelled Save As keeps the changes marked: " << source;
    }
}

} // namespace
} // namespace gs
