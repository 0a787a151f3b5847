#include "cli/CliCommands.h"

#include "cli/CliIconFiles.h"
#include "cli/CliOptionReader.h"
#include "core/base/SafeSave.h"
#include "core/imaging/ImageProcessingResampling.h"
#include "core/imaging/PngUnit.h"

#include <algorithm>

namespace gs {

namespace {

constexpr const char* ThumbnailUsage = "usage: thumbnail -s SIZE INPUT OUTPUT.png";
// File managers ask for 128 to 1024; anything up to the largest icon format is allowed.
constexpr int LargestThumbnail = 1024;

struct TThumbnailOptions {
    int Size = 0;
    std::string Input;
    std::string Output;
};

TThumbnailOptions ParseThumbnailOptions(const std::vector<std::string>& arguments)
{
    TThumbnailOptions options;
    std::vector<std::string> files;
    TOptionReader reader(arguments);
    while (reader.Next()) {
        if (reader.Is("-s"))
            options.Size = reader.Number(1, LargestThumbnail);
        else if (reader.IsOption())
            reader.RefuseOption();
        else
            files.push_back(reader.Argument());
    }
    if (options.Size == 0 || files.size() != 2)
        throw ECliError(ThumbnailUsage);
    options.Input = files[0];
    options.Output = files[1];
    return options;
}

// The image that shows the icon best at `size`: the smallest at least that
// large, else the largest; of equal sizes the deepest.
const TIconImage& BestImageFor(const TMultiResIcon& icon, int size)
{
    const auto better = [size](const TIconImage* a, const TIconImage* b) {
        const bool aCovers = a->SizeKey() >= size;
        const bool bCovers = b->SizeKey() >= size;
        if (aCovers != bCovers)
            return aCovers;
        if (a->SizeKey() != b->SizeKey())
            return aCovers ? a->SizeKey() < b->SizeKey() : a->SizeKey() > b->SizeKey();
        return a->BitCount() > b->BitCount();
    };
    const TIconImage* best = icon.Images()[0];
    for (std::size_t i = 1; i < icon.Count(); ++i)
        if (better(icon.Images()[i], best))
            best = icon.Images()[i];
    return *best;
}

// The picture scaled so that its longer side is `size`, its aspect kept.
TBitmap FittedTo(const TBitmap& picture, int size)
{
    const int longer = std::max(picture.Width(), picture.Height());
    if (longer == size)
        return picture;
    const int width = std::max(1, picture.Width() * size / longer);
    const int height = std::max(1, picture.Height() * size / longer);
    TBitmap scaled;
    ResampleBitmap(width, height, rfLanczos3, scaled, picture);
    return scaled;
}

} // namespace

int CommandThumbnail(const std::vector<std::string>& arguments, TCliOutput&, TCliOutput&)
{
    const TThumbnailOptions options = ParseThumbnailOptions(arguments);
    // Libraries and programs show their first icon, animated cursors their
    // first frame.
    const TIconSource source = LoadIconSource(options.Input);
    const TMultiResIcon* icon = source.Icons.Empty() ? nullptr : source.Icons.Icons(0);
    if (icon == nullptr || icon->Count() == 0)
        throw ECliError(source.Path + " holds no icon to show");
    TBitmap picture;
    try {
        picture = BestImageFor(*icon, options.Size).GetBitmap();
    } catch (const EIconError& error) {
        throw ECliError(source.Path + ": " + error.what());
    }
    // A file manager treats any file it finds as a finished thumbnail, so
    // a half-written one must never appear under the name; one that can be
    // made again needs no flush to disk.
    SaveFileAtomically(options.Output, EncodePng(FittedTo(picture, options.Size), {}), TSaveSync::NoFlush);
    return 0;
}

} // namespace gs
