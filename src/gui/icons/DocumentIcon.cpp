#include "gui/icons/DocumentIcon.h"

#include "core/app/IconFormatList.h"
#include "core/document/AcceleratedSkinFile.h"
#include "gui/toolkit/BitmapImages.h"

#include <QPixmap>

namespace gs {

namespace {

// The side of a title bar's and a tab's icon.
constexpr int SmallIconSide = 16;

} // namespace

QIcon DocumentIcon(TSkinFile& document)
{
    const std::string section = NearestFormatSection(document, SmallIconSide);
    if (section.empty())
        return {};
    const TBitmap* picture = document.GetImage(section, "Image");
    if (picture == nullptr || picture->Empty())
        return {};
    return QIcon(QPixmap::fromImage(ImageOfBitmap(*picture)));
}

} // namespace gs
