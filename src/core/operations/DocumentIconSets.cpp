/*
 * Exports the editor's icon document as an icon theme or as web icons: each gathers the document's
 * formats as picture sizes, refusing a document without any, adds the SVG drawing of its source
 * file when there is one, and writes the made files below the folder.
 */
#include "core/operations/DocumentIconSets.h"

#include "core/document/AcceleratedSkinFile.h"
#include "core/document/IconDocument.h"
#include "core/imaging/ImagingErrors.h"

namespace gs {

namespace {

TIconPictureSizes DocumentPictures(TSkinFile& document)
{
    TIconPictureSizes pictures = TIconPictureSizes::FromFormats(DocumentFormats(document));
    if (pictures.Empty())
        throw ERangeError("The icon has no format to export.");
    return pictures;
}

} // namespace

std::vector<int> ExportIconTheme(TSkinFile& document, const std::string& folder, TIconThemeRequest request)
{
    const TIconPictureSizes pictures = DocumentPictures(document);
    request.Vector = ReadVectorSource(document.SourceFileName());
    const std::vector<int> sides = IconThemeSides(pictures, false);
    WriteExportFiles(folder, IconThemeFiles(pictures, sides, request));
    return SidesOutsideHicolor(sides);
}

std::string ExportWebIcons(TSkinFile& document, const std::string& folder, TWebIconRequest request)
{
    request.Vector = ReadVectorSource(document.SourceFileName());
    WriteExportFiles(folder, WebIconFiles(DocumentPictures(document), request));
    // WebIconLinks is told whether SVG text was read; an .svgz source or a source without a
    // drawing counts as none.
    return WebIconLinks(request.Vector && request.Vector->SvgText);
}

} // namespace gs
