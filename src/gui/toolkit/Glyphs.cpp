#include "gui/toolkit/Glyphs.h"

#include <QFile>
#include <QString>

#include <array>

namespace gs {

namespace {

struct GlyphSource {
    Glyph Which;
    const char* ThemeName;
};

constexpr GlyphSource Sources[] = {
    {Glyph::New, "document-new"},
    {Glyph::Open, "document-open"},
    {Glyph::Save, "document-save"},
    {Glyph::SaveAs, "document-save-as"},
    {Glyph::Close, "window-close"},
    {Glyph::Export, "document-export"},
    {Glyph::Exit, "application-exit"},
    {Glyph::Delete, "edit-delete"},
    {Glyph::Edit, "document-edit"},
    {Glyph::Add, "list-add"},
    {Glyph::Paste, "edit-paste"},
    {Glyph::Import, "document-import"},
    {Glyph::Colorize, "color-management"},
    {Glyph::Preferences, "preferences-system"},
    {Glyph::Internet, "internet-web-browser"},
    {Glyph::Navigator, "system-file-manager"},
    {Glyph::Grid, "view-grid"},
    {Glyph::Background, "preferences-desktop-wallpaper"},
    {Glyph::ZoomIn, "zoom-in"},
    {Glyph::IconDocument, "image-x-generic"},
    {Glyph::Document, "text-x-generic"},
};

constexpr std::array GlyphSizes = {16, 20};
constexpr std::array ProgramIconSizes = {16, 24, 32, 48, 64, 128, 256};

// The glyph indexes of recent entries that stand for the skin-editing kinds.
constexpr std::array SkinKindGlyphIndexes = {53, 54, 55, 56, 57, 58, 63, 64, 66, 67};

QString& GlyphFolder()
{
    static QString folder;
    return folder;
}

const char* ThemeName(Glyph glyph)
{
    for (const GlyphSource& source : Sources)
        if (source.Which == glyph)
            return source.ThemeName;
    return "";
}

// An icon of the files that exist among `files`.
QIcon IconOfFiles(const QStringList& files)
{
    QIcon icon;
    for (const QString& file : files)
        if (QFile::exists(file))
            icon.addFile(file);
    return icon;
}

} // namespace

void SetGlyphFolder(const std::string& applicationFolder) { GlyphFolder() = QString::fromStdString(applicationFolder); }

QIcon OwnGlyphIcon(Glyph glyph)
{
    QStringList files;
    for (int size : GlyphSizes)
        files << QString("%1Glyphs/%2/%3.png").arg(GlyphFolder()).arg(size).arg(ThemeName(glyph));
    return IconOfFiles(files);
}

QIcon GlyphIcon(Glyph glyph) { return QIcon::fromTheme(ThemeName(glyph), OwnGlyphIcon(glyph)); }

Glyph RecentEntryGlyph(int glyphIndex)
{
    for (int index : SkinKindGlyphIndexes)
        if (index == glyphIndex)
            return Glyph::Document;
    return Glyph::IconDocument;
}

QIcon ProgramIcon()
{
    QStringList files;
    for (int size : ProgramIconSizes)
        files << QString("%1icons/hicolor/%2x%2/apps/glyphsmith.png").arg(GlyphFolder()).arg(size);
    return IconOfFiles(files);
}

} // namespace gs
