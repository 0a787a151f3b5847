#pragma once

#include "core/imaging/Bitmap.h"

#include <cstdint>
#include <vector>

namespace gs {

// Octree colour quantiser (Gervautz-Purgathofer): colours are sorted into an
// octree one bit per channel and level; whenever there are more leaves than
// the palette may hold, the deepest parent with the fewest pixels is merged
// into one leaf. The palette is the mean colour of every leaf.
class TOctreeQuantizer {
public:
    // maxColours is clamped to 1..256 and colourBits (the depth of the tree,
    // the bits per channel that tell colours apart) to 1..8.
    explicit TOctreeQuantizer(int maxColours, int colourBits = 8);

    // Adds `count` pixels of one colour.
    void AddColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint64_t count = 1);
    // Adds every pixel of a bitmap (alpha is ignored).
    void AddBitmap(const TBitmap& bitmap);

    // Number of colours found so far (at most maxColours).
    int ColorCount() const { return FLeafCount; }
    // The colours, in the order of the tree (Reserved bytes 0).
    TPalette Palette() const;

private:
    static constexpr std::uint32_t NoNode = 0xFFFFFFFFu;

    struct TNode {
        std::uint32_t Children[8] = {NoNode, NoNode, NoNode, NoNode, NoNode, NoNode, NoNode, NoNode};
        std::uint64_t Pixels = 0; // pixels in this node and below it
        std::uint64_t Red = 0, Green = 0, Blue = 0; // channel sums of a leaf
        std::uint32_t NextReducible = NoNode;
        bool Leaf = false;
    };

    std::uint32_t NewNode(int level);
    void Reduce();
    void CollectLeaves(std::uint32_t node, TPalette& palette) const;

    int FMaxColours;
    int FColourBits;
    int FLeafCount = 0;
    std::vector<TNode> FNodes;
    std::vector<std::uint32_t> FFreeNodes;
    std::uint32_t FReducible[8]; // per level, the parents that may still be merged
};

} // namespace gs
