#pragma once

#include <QIcon>

#include <string>

namespace gs {

// The command glyphs: the desktop's icon theme by standard name, else our
// own pictures from the program's data (Glyphs/16 for the small tool bar and
// the menus, Glyphs/20 for the big tool bar).
enum class Glyph {
    New,
    Open,
    Save,
    SaveAs,
    Close,
    Export,
    Exit,
    Delete,
    Edit,
    Add,
    Paste,
    Import,
    Colorize,
    Preferences,
    Internet,
    Navigator,
    Grid,
    Background,
    ZoomIn,
    IconDocument,
    Document,
};

// Where the data folder of the program is (with a trailing delimiter); set
// once by the main window before glyphs are asked for.
void SetGlyphFolder(const std::string& applicationFolder);
QIcon GlyphIcon(Glyph glyph);
// Our own picture of the glyph, without asking the theme; empty when the
// data folder has no files for it.
QIcon OwnGlyphIcon(Glyph glyph);
// The glyph of a recent-file entry by its stored glyph index ([RecentlyUsed]
// "Type"+n): icons and unknown kinds show an icon document, the kinds of the
// skin-editing features a text document.
Glyph RecentEntryGlyph(int glyphIndex);
// The program's icon from the PNG files of its icon theme folder
// (icons/hicolor/<n>x<n>/apps/glyphsmith.png).
QIcon ProgramIcon();

} // namespace gs
