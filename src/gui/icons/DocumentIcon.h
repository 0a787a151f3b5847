#pragma once

#include <QIcon>

namespace gs {

class TSkinFile;

// The picture that stands for an open icon in its window's title and on its
// tab: its 16-pixel format, else the nearest one. A null icon when the
// document has no format with a picture, so that the toolkit's own shows.
QIcon DocumentIcon(TSkinFile& document);

} // namespace gs
