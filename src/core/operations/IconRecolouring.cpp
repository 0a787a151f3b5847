/*
 * Applies recolouring in two places: to the checked entries of an icon library held as bitmap
 * lists, and to the live colourisation of an icon document, whose recoloured pictures are written
 * over their image files. ColorizedFormatSections chooses which sections are written.
 * ApplyDocumentColorization writes them while folder-change notices are ignored, then lets the
 * image cache accept its own writes, resets the colour settings and marks the document modified.
 */
#include "core/operations/IconRecolouring.h"

#include "core/base/FileServices.h"
#include "core/document/AcceleratedSkinFile.h"
#include "core/document/IconDocument.h"
#include "core/document/ImageCache.h"
#include "core/icons/BitmapList.h"
#include "core/imaging/ImageFormatConversions.h"

namespace gs {

// Each bitmap is recoloured with itself as both source and target, and null slots are skipped. An
// entry counts once, however many formats it has.
int RecolourCheckedLists(TCheckedBitmapLists& entries, const RecolourSettings& settings)
{
    int recoloured = 0;
    for (TCheckedBitmapList& entry : entries) {
        if (!entry.Checked || entry.Bitmaps == nullptr || entry.Bitmaps->Empty())
            continue;
        for (std::size_t index = 0; index < entry.Bitmaps->Count(); ++index)
            if (TBitmap* bitmap = entry.Bitmaps->Bitmaps(index))
                RecolourBitmap(*bitmap, *bitmap, settings);
        ++recoloured;
    }
    return recoloured;
}

std::vector<std::string> ColorizedFormatSections(TSkinFile& document)
{
    std::vector<std::string> sections;
    // In selected-only mode the result holds at most one section. It holds none when nothing is
    // selected or the selected section has no Image picture.
    if (document.Colorization().SelectedImageOnly()) {
        const std::string& selected = document.Selection().CurrentSection();
        if (!selected.empty() && document.GetImage(selected, "Image") != nullptr)
            sections.push_back(selected);
        return sections;
    }
    // Sections are tried by number from Icon0 to MaxIconFormatSection inclusive; a missing number
    // is skipped and does not end the search.
    for (int number = 0; number <= MaxIconFormatSection; ++number) {
        std::string section = "Icon" + std::to_string(number);
        if (document.GetImage(section, "Image") != nullptr)
            sections.push_back(std::move(section));
    }
    return sections;
}

std::vector<std::string> ApplyDocumentColorization(TSkinFile& document, const TImageWriteOptions& writeOptions)
{
    TDocumentColorization& colorization = document.Colorization();
    if (!colorization.Active())
        return {};
    std::vector<std::string> written;
    {
        // The program writes into the watched folder itself; its own writes
        // must not look like outside edits.
        TIgnoreFolderChangesScope ignore(document.ImageCache());
        for (const std::string& section : ColorizedFormatSections(document)) {
            const TBitmap* picture = document.GetImage(section, "Image");
            if (picture == nullptr)
                continue;
            TBitmap recoloured;
            colorization.Recolour(*picture, recoloured, true);
            // The target file is the section's Image value joined to the document's image folder,
            // so the recoloured picture replaces the file it was read from.
            const std::string file = JoinPath(document.ImageFolder(), document.ReadString(section, "Image", {}));
            SaveBitmapToFile(recoloured, file, writeOptions, false);
            written.push_back(section);
        }
    }
    // Runs only after the ignore scope has closed and every write is done; a document without a
    // cache skips it.
    if (TImageCache* cache = document.ImageCache())
        cache->AcceptOwnWrites();
    // The pictures now carry the colours; showing them recoloured again
    // would double the change.
    const bool selectedOnly = colorization.SelectedImageOnly();
    // The selected-only choice is read before the reset and set again after it, so the user's mode
    // survives while the recolour settings go back to their defaults.
    colorization.SetSettings(RecolourSettings{});
    colorization.SetSelectedImageOnly(selectedOnly);
    // The document is marked modified only when at least one section was written.
    if (!written.empty())
        document.SetModified();
    return written;
}

} // namespace gs
