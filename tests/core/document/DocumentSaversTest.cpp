/*
 * Checks the saver table and the test for writable icon files. FindDocumentSaver returns an entry
 * only for the icon document, wired to DocumentToIcon and CanWriteIconFile. CanWriteIconFile
 * accepts an icon file, or an icon in a library given as a path with an index after a comma. The
 * file must have a folder, and a program or a program's library is refused whatever the case of
 * its extension.
 */
#include "core/document/DocumentSavers.h"

#include "core/document/DocumentTypes.h"
#include "core/document/IconDocument.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

TEST(DocumentSaversTest, OnlyTheIconDocumentIsSavedIntoAnotherFile)
{
    const TDocumentSaver* saver = FindDocumentSaver(IconDocumentType);
    ASSERT_NE(saver, nullptr);
    EXPECT_EQ(saver->DocumentType, IconDocumentType);
    EXPECT_EQ(saver->Write, &DocumentToIcon);
    EXPECT_EQ(saver->CanWrite, &CanWriteIconFile);
    for (const int type : {0, 1, 4, 12, 13, 14, 18, -1})
        EXPECT_EQ(FindDocumentSaver(type), nullptr) << type;
}

TEST(DocumentSaversTest, IconFilesThatCanBeWrittenInto)
{
    struct Row {
        const char* Name;
        const char* File;
        bool Writable;
    };
    const Row rows[] = {
        {"icon file", "/icons/app.ico", true},
        {"icon of a library", "/icons/set.icl,3", true},
        {"no folder", "app.ico", false},
        {"untitled", "", false},
        {"program", "/bin/app.exe", false},
        {"library of a program, in capitals", "/bin/APP.DLL", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CanWriteIconFile(row.File), row.Writable) << row.Name;
}

} // namespace
} // namespace gs
