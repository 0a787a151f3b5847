/*
 * Resolves each command glyph to an icon. A table pairs each glyph with a desktop icon-theme name
 * and a style picture, and GlyphIcon looks the glyph up there. The table has one row for each of
 * the enum's nineteen values.
 */
#include "gui/app/Glyphs.h"

#include <QApplication>
#include <QStyle>

namespace gs {

namespace {

struct GlyphSource {
    Glyph Which;
    const char* ThemeName;
    QStyle::StandardPixmap Fallback;
};

constexpr GlyphSource Sources[] = {
    {Glyph::New, "document-new", QStyle::SP_FileIcon},
    {Glyph::Open, "document-open", QStyle::SP_DialogOpenButton},
    {Glyph::Save, "document-save", QStyle::SP_DialogSaveButton},
    {Glyph::SaveAs, "document-save-as", QStyle::SP_DialogSaveButton},
    {Glyph::Close, "window-close", QStyle::SP_DialogCloseButton},
    {Glyph::Export, "document-export", QStyle::SP_ArrowRight},
    {Glyph::Exit, "application-exit", QStyle::SP_DialogCloseButton},
    {Glyph::Delete, "edit-delete", QStyle::SP_TrashIcon},
    {Glyph::Edit, "document-edit", QStyle::SP_FileDialogDetailedView},
    {Glyph::Add, "list-add", QStyle::SP_FileDialogNewFolder},
    {Glyph::Paste, "edit-paste", QStyle::SP_DialogApplyButton},
    {Glyph::Import, "document-import", QStyle::SP_ArrowDown},
    {Glyph::Colorize, "color-management", QStyle::SP_DesktopIcon},
    {Glyph::Preferences, "preferences-system", QStyle::SP_FileDialogInfoView},
    {Glyph::Internet, "internet-web-browser", QStyle::SP_DriveNetIcon},
    {Glyph::Navigator, "system-file-manager", QStyle::SP_DirIcon},
    {Glyph::Grid, "view-grid", QStyle::SP_FileDialogListView},
    {Glyph::Background, "preferences-desktop-wallpaper", QStyle::SP_DesktopIcon},
    {Glyph::ZoomIn, "zoom-in", QStyle::SP_ArrowUp},
};

} // namespace

QIcon GlyphIcon(Glyph glyph)
{
    // The search is linear over the table. QIcon::fromTheme returns the theme's icon when the
    // desktop theme has that name, and otherwise the style's standard icon. A glyph with no row in
    // the table falls through to a null icon.
    for (const GlyphSource& source : Sources)
        if (source.Which == glyph)
            return QIcon::fromTheme(source.ThemeName, QApplication::style()->standardIcon(source.Fallback));
    return {};
}

} // namespace gs
