// Paints the stock pictures, the empty icon and the empty cursor into the
// data folder (by default the source tree's data/, whose files are
// committed). Run it after changing a picture; a test checks that the
// committed files match.

#include "artwork/Artwork.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        std::cerr << "usage: glyphsmith-make-artwork [DATA-FOLDER]\n";
        return 2;
    }
    const std::filesystem::path folder = argc == 2 ? argv[1] : GLYPHSMITH_DATA_FOLDER;
    try {
        gs::artwork::WriteArtwork(folder);
    } catch (const std::exception& error) {
        std::cerr << "glyphsmith-make-artwork: " << error.what() << "\n";
        return 1;
    }
    for (const std::string& file : gs::artwork::ArtworkFiles())
        std::cout << (folder / file).string() << "\n";
    return 0;
}
