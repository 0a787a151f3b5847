#pragma once

#include <QIcon>

namespace gs {

// The command glyphs: the desktop's icon theme by standard name, else the
// style's own picture for the same meaning.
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
};
QIcon GlyphIcon(Glyph glyph);

} // namespace gs
