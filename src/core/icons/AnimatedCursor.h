#pragma once

#include "core/icons/BinaryReading.h"
#include "core/icons/IconProcessingMultiResIcon.h"
#include "core/icons/IconProcessingStorageLibrary.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Animated cursors (.ani): a RIFF file of form "ACON" holding a header, the
// frames as whole cursor (or icon) files, and optionally a display rate per
// step, the order in which the frames are shown, and a title and author.
namespace gs {

// Display rates count jiffies, sixtieths of a second.
inline constexpr std::uint32_t JiffiesPerSecond = 60;
// The rate of a new animated cursor: six frames a second.
inline constexpr std::uint32_t DefaultAnimationRate = 10;

// A chunk kept as it was read, to be written back unchanged.
struct TRiffChunk {
    std::array<char, 4> Id{};
    TByteBlock Data;
    bool operator==(const TRiffChunk&) const = default;
};

// Whether the bytes start like an animated cursor: "RIFF", a size, "ACON".
bool IsAnimatedCursorData(TByteSpan bytes);

// An animated cursor: its frames and the steps that show them. Each step
// shows one frame (the frame of the same number, unless a sequence says
// otherwise) for its rate in jiffies (the default rate, unless per-step
// rates are given). Frames read from a file are written back byte for byte.
class TAnimatedCursor {
public:
    // Replaces everything with the contents of an .ani file. Throws
    // EIconError saying what is wrong when the file is not an animated
    // cursor or is damaged (a chunk running past its end, a header or rate
    // table of the wrong size, a frame that is not a cursor or icon file,
    // step and frame counts that disagree, a sequence naming a missing
    // frame); EFileError when the file cannot be read.
    void LoadFromBytes(TByteSpan bytes);
    void LoadFromFile(const std::filesystem::path& fileName);
    // The bytes of the .ani file. Throws EIconError when there are no
    // frames, when rates are given for another number of steps than there
    // are, or a sequence names a missing frame.
    std::string SaveToBytes() const;
    // Saves atomically. Throws as SaveToBytes does, and EFileError when the
    // file cannot be written.
    void SaveToFile(const std::filesystem::path& fileName) const;

    std::size_t FrameCount() const { return FFrames.size(); }
    // The frame at `index`; throws std::out_of_range outside the frames.
    const TMultiResIcon& Frame(std::size_t index) const { return FFrames.at(index).Icon; }
    // The frame's file as it will be written.
    const TByteBlock& FrameBytes(std::size_t index) const { return FFrames.at(index).Bytes; }
    // Appends a frame, or replaces the one at `index` (std::out_of_range
    // outside the frames); the icon is stored as an .ico/.cur file of its own.
    // Throws EIconError for an icon without images.
    void AddFrame(const TMultiResIcon& icon);
    void SetFrame(std::size_t index, const TMultiResIcon& icon);

    // Jiffies each step shows its frame for when there are no per-step rates.
    std::uint32_t DefaultRate() const { return FDefaultRate; }
    void SetDefaultRate(std::uint32_t jiffies) { FDefaultRate = jiffies; }
    // One rate per step, or empty when every step takes the default rate.
    const std::vector<std::uint32_t>& Rates() const { return FRates; }
    void SetRates(std::vector<std::uint32_t> jiffies) { FRates = std::move(jiffies); }
    // The frame index of each step, or empty when the frames are shown in order.
    const std::vector<std::uint32_t>& Sequence() const { return FSequence; }
    void SetSequence(std::vector<std::uint32_t> frames) { FSequence = std::move(frames); }

    // Number of steps: the sequence's length, else the frame count.
    std::size_t StepCount() const { return FSequence.empty() ? FFrames.size() : FSequence.size(); }
    std::uint32_t FrameOfStep(std::size_t step) const;
    std::uint32_t RateOfStep(std::size_t step) const;
    // The rate of the first step showing the frame; the default rate for a
    // frame that no step shows.
    std::uint32_t RateOfFrame(std::size_t frame) const;

    // The title and author of the information list (empty when absent).
    const std::string& Title() const { return FTitle; }
    void SetTitle(std::string title) { FTitle = std::move(title); }
    const std::string& Author() const { return FAuthor; }
    void SetAuthor(std::string author) { FAuthor = std::move(author); }

    // Chunks this program does not use, kept in file order: top-level ones
    // (written back after the frames) and the other entries of the
    // information list.
    const std::vector<TRiffChunk>& OtherChunks() const { return FOtherChunks; }
    const std::vector<TRiffChunk>& OtherInfo() const { return FOtherInfo; }

private:
    struct TFrame {
        TMultiResIcon Icon;
        TByteBlock Bytes;
    };
    static TFrame MakeFrame(const TMultiResIcon& icon);
    void CheckSteps() const;

    std::vector<TFrame> FFrames;
    std::uint32_t FDefaultRate = DefaultAnimationRate;
    std::vector<std::uint32_t> FRates;
    std::vector<std::uint32_t> FSequence;
    // Whether the file read had a rate table, which is then written back
    // even when every step takes the default rate.
    bool FRatesStored = false;
    std::string FTitle;
    std::string FAuthor;
    std::vector<TRiffChunk> FOtherChunks;
    std::vector<TRiffChunk> FOtherInfo;
    // Header fields that matter only to frames stored as bare bitmaps,
    // written back as they were read.
    std::uint32_t FWidth = 0;
    std::uint32_t FHeight = 0;
    std::uint32_t FBitCount = 0;
    std::uint32_t FPlanes = 1;
};

// The frames as a list of icons, one per frame in frame order, each named
// "Frame N, J/60 s" (N counted from 1, J the frame's rate in jiffies).
TIconList AnimatedCursorFrameList(const TAnimatedCursor& cursor);
// The same for an .ani file; throws as TAnimatedCursor::LoadFromFile does.
TIconList ReadAnimatedCursorFrames(const std::filesystem::path& fileName);

// Replaces frame `index` (counted from 0) of an .ani file by `icon`, keeping
// everything else of the file, and saves it atomically. Throws EIconError
// when the file cannot be read as an animated cursor, has no such frame or
// the icon has no images; EFileError when the file cannot be read or written.
void ReplaceAnimatedCursorFrame(const std::filesystem::path& fileName, std::size_t index, const TMultiResIcon& icon);

} // namespace gs
