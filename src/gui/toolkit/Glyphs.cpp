#include "gui/toolkit/Glyphs.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <array>
#include <map>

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

// Every window's tool bars and menus ask for the same few glyphs; each is
// looked up once and shared (QIcon is implicitly shared). The cache is
// emptied before the application object goes, as its pixmaps need it.
struct GlyphCache {
    std::map<Glyph, QIcon> Themed;
    std::map<Glyph, QIcon> Own;
};

GlyphCache& Cache()
{
    static GlyphCache cache;
    return cache;
}

void ForgetGlyphs()
{
    Cache().Themed.clear();
    Cache().Own.clear();
}

// The cache's entry for `glyph` in `icons`, made by `make` on first use.
template <typename Make>
QIcon Cached(std::map<Glyph, QIcon>& icons, Glyph glyph, Make make)
{
    if (Cache().Themed.empty() && Cache().Own.empty())
        qAddPostRoutine(ForgetGlyphs);
    auto [entry, added] = icons.try_emplace(glyph);
    if (added)
        entry->second = make();
    return entry->second;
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

void SetGlyphFolder(const std::string& applicationFolder)
{
    GlyphFolder() = QString::fromStdString(applicationFolder);
    ForgetGlyphs();
}

QIcon OwnGlyphIcon(Glyph glyph)
{
    return Cached(Cache().Own, glyph, [glyph] {
        QStringList files;
        for (int size : GlyphSizes)
            files << QString("%1Glyphs/%2/%3.png").arg(GlyphFolder()).arg(size).arg(ThemeName(glyph));
        return IconOfFiles(files);
    });
}

QIcon GlyphIcon(Glyph glyph)
{
    return Cached(Cache().Themed, glyph, [glyph] { return QIcon::fromTheme(ThemeName(glyph), OwnGlyphIcon(glyph)); });
}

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
