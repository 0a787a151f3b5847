/*
 * Stores the formats made from a picture into an icon document, reusing the section that already
 * holds a format with the same hash key and otherwise taking the first unused Icon<n> name.
 */
#include "core/operations/IconFormatImport.h"

#include "core/base/FileServices.h"
#include "core/base/TextCase.h"
#include "core/document/AcceleratedSkinFile.h"
#include "core/imaging/ImageFormatConversions.h"

namespace gs {

namespace {

constexpr const char* FormatPrefix = "Icon";

// The first section Icon<n> the document does not have yet.
std::string NewFormatSection(const TSkinFile& document)
{
    // Counts up from Icon0 until a name is free: with Icon0 and Icon1 present it returns Icon2,
    // and a gap such as a missing Icon1 is filled first.
    for (int number = 0;; ++number) {
        const std::string section = FormatPrefix + std::to_string(number);
        if (!document.SectionExists(section))
            return section;
    }
}

} // namespace

std::string FindFormatSection(const TSkinFile& document, const TSubIconItem& item)
{
    TStrings sections;
    document.ReadSections(sections);
    for (const std::string& section : sections)
        if (SameText(document.ReadString(section, "HashCode", {}), item.HashKey()))
            return section;
    return {};
}

std::vector<std::string> StoreFormats(TSkinFile& document, const TPicture& picture, const TImportChoices& choices,
                                      const TImageWriteOptions& writeOptions)
{
    std::vector<std::string> written;
    for (const TMadeFormat& format : MakeFormats(picture, choices)) {
        std::string section = FindFormatSection(document, format.Item);
        if (section.empty())
            section = NewFormatSection(document);
        const std::string image = section + ".png";
        // If saving the PNG throws, this format's section has not been written yet; sections
        // written for earlier formats remain.
        SaveBitmapToFile(format.Bitmap, JoinPath(document.ImageFolder(), image), writeOptions, false);
        document.WriteIconFormat(section, image, format.Item.Width(), format.Item.Height(), format.Item.Bits());
        written.push_back(std::move(section));
    }
    return written;
}

} // namespace gs
