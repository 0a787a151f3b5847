/*
 * Reduces the colours added to it to at most FMaxColours by sorting each colour down an octree,
 * one bit of red, green and blue per level, and merging the deepest, least used parents whenever
 * the leaves outnumber that limit. Nodes live in FNodes and are addressed by index. Merged
 * children go to FFreeNodes for NewNode to reuse. Every non-leaf node is pushed on its level's
 * FReducible list, which Reduce takes its parent from. AddColor and AddBitmap feed pixels in any
 * order, and Palette reads the rounded mean colour of each leaf at any time.
 */
#include "core/imaging/ColorQuantizer.h"

#include <algorithm>

namespace gs {

TOctreeQuantizer::TOctreeQuantizer(int maxColours, int colourBits)
    : FMaxColours(std::clamp(maxColours, 1, 256)), FColourBits(std::clamp(colourBits, 1, 8))
{
    // The lists must be empty before the root is made, because NewNode(0) pushes the root, index 0
    // of the still empty FNodes, onto FReducible[0].
    std::fill(std::begin(FReducible), std::end(FReducible), NoNode);
    NewNode(0);
}

std::uint32_t TOctreeQuantizer::NewNode(int level)
{
    std::uint32_t index;
    // A freed slot is reset to a default node so that no old sums or children leak into the new
    // one.
    if (!FFreeNodes.empty()) {
        index = FFreeNodes.back();
        FFreeNodes.pop_back();
        FNodes[index] = TNode{};
    } else {
        // Appending may reallocate FNodes, so callers keep indices, never references, across this
        // call.
        index = static_cast<std::uint32_t>(FNodes.size());
        FNodes.emplace_back();
    }
    TNode& node = FNodes[index];
    // A node is a leaf once it sits FColourBits levels deep (with colourBits 3, after three bits
    // per channel). Any other node goes on the head of its level's list.
    if (level == FColourBits) {
        node.Leaf = true;
        ++FLeafCount;
    } else {
        node.NextReducible = FReducible[level];
        FReducible[level] = index;
    }
    return index;
}

void TOctreeQuantizer::AddColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                std::uint64_t count)
{
    if (count == 0)
        return;
    std::uint32_t node = 0;
    for (int level = 0;; ++level) {
        // Every node on the path counts the pixels, so a parent's Pixels is the total of its
        // subtree, which Reduce compares.
        FNodes[node].Pixels += count;
        if (FNodes[node].Leaf) {
            TNode& leaf = FNodes[node];
            leaf.Red += red * count;
            leaf.Green += green * count;
            leaf.Blue += blue * count;
            break;
        }
        const int shift = 7 - level;
        // Bit 7 - level of red, green and blue becomes bits 2, 1 and 0 of the child index; at
        // level 0 red 0x80, green 0x10, blue 0xFF give 4 | 0 | 1 = 5.
        const int child = (((red >> shift) & 1) << 2) | (((green >> shift) & 1) << 1) | ((blue >> shift) & 1);
        std::uint32_t next = FNodes[node].Children[child];
        if (next == NoNode) {
            next = NewNode(level + 1); // may move FNodes
            FNodes[node].Children[child] = next;
        }
        node = next;
    }
    // Merging a parent with a single child leaves the count unchanged, so this loops until the
    // count is within the limit.
    while (FLeafCount > FMaxColours)
        Reduce();
}

void TOctreeQuantizer::AddBitmap(const TBitmap& bitmap)
{
    const TBitmap* input = &bitmap;
    TBitmap copy;
    // Formats other than 24 bit and 32 bits per pixel are read from a 24-bit copy. Bytes are taken
    // as blue, green, red, and a fourth byte is skipped.
    if (bitmap.PixelFormat() != pf24bit && bitmap.BitsPerPixel() != 32) {
        copy = bitmap;
        copy.SetPixelFormat(pf24bit);
        input = &copy;
    }
    const int step = input->PixelFormat() == pf24bit ? 3 : 4;
    // Runs of one colour, common in icons and flat artwork, go in at once.
    for (int y = 0; y < input->Height(); ++y) {
        const std::uint8_t* pixel = input->ScanLine(y);
        const std::uint8_t* end = pixel + static_cast<std::size_t>(step) * static_cast<std::size_t>(input->Width());
        while (pixel != end) {
            const std::uint8_t* run = pixel + step;
            // The run ends at the first pixel that differs in any of the three bytes; five equal
            // pixels make one AddColor with count 5.
            while (run != end && run[0] == pixel[0] && run[1] == pixel[1] && run[2] == pixel[2])
                run += step;
            AddColor(pixel[2], pixel[1], pixel[0], static_cast<std::uint64_t>((run - pixel) / step));
            pixel = run;
        }
    }
}

void TOctreeQuantizer::Reduce()
{
    // The search starts at the deepest level that can have parents and moves up to the first
    // non-empty list, stopping at level 0.
    int level = FColourBits - 1;
    while (level > 0 && FReducible[level] == NoNode)
        --level;
    // The parent with the fewest pixels costs the least accuracy.
    std::uint32_t chosen = FReducible[level];
    std::uint32_t chosenPrevious = NoNode;
    // Strict < keeps the first of equally small parents. The predecessor is kept so the chosen
    // node can be unlinked from the singly linked list.
    for (std::uint32_t previous = chosen, node = FNodes[chosen].NextReducible; node != NoNode;
         previous = node, node = FNodes[node].NextReducible) {
        if (FNodes[node].Pixels < FNodes[chosen].Pixels) {
            chosen = node;
            chosenPrevious = previous;
        }
    }
    if (chosenPrevious == NoNode)
        FReducible[level] = FNodes[chosen].NextReducible;
    else
        FNodes[chosenPrevious].NextReducible = FNodes[chosen].NextReducible;

    // Being on the deepest level with parents, every child is a leaf.
    TNode& parent = FNodes[chosen];
    // The parent's Pixels already includes its children's pixels from AddColor, so adding their
    // channel sums keeps the mean exact. Each child removed lowers the leaf count, and the parent
    // then adds one.
    for (std::uint32_t& child : parent.Children) {
        if (child == NoNode)
            continue;
        parent.Red += FNodes[child].Red;
        parent.Green += FNodes[child].Green;
        parent.Blue += FNodes[child].Blue;
        FFreeNodes.push_back(child);
        --FLeafCount;
        child = NoNode;
    }
    parent.Leaf = true;
    parent.NextReducible = NoNode;
    ++FLeafCount;
}

void TOctreeQuantizer::CollectLeaves(std::uint32_t node, TPalette& palette) const
{
    const TNode& current = FNodes[node];
    if (current.Leaf) {
        // Adding half the count rounds to nearest: a red sum of 1002 over 4 pixels gives (1002 +
        // 2) / 4 = 251. Entries are built in blue, green, red, reserved order.
        const std::uint64_t half = current.Pixels / 2;
        palette.push_back(TRGBQuad{static_cast<std::uint8_t>((current.Blue + half) / current.Pixels),
                                   static_cast<std::uint8_t>((current.Green + half) / current.Pixels),
                                   static_cast<std::uint8_t>((current.Red + half) / current.Pixels), 0});
        return;
    }
    // Children are visited in index order, depth first, which fixes the palette order.
    for (std::uint32_t child : current.Children)
        if (child != NoNode)
            CollectLeaves(child, palette);
}

TPalette TOctreeQuantizer::Palette() const
{
    TPalette palette;
    // A tree that has seen no pixel has no leaf, only its empty root.
    if (FNodes[0].Pixels != 0)
        CollectLeaves(0, palette);
    return palette;
}

} // namespace gs
