/*
 * Reads and writes animated cursor files, a RIFF form of type 'ACON'. LoadFromBytes splits the
 * file into chunks and collects the 'anih' header, the 'rate' and 'seq ' tables, the icons of the
 * 'fram' list and the entries of 'INFO' lists. It checks their counts against the header and
 * builds a fresh cursor, which replaces *this only when every check passes. Chunks and entries it
 * does not interpret are kept as raw bytes so that a save writes them back. SaveToBytes writes the
 * header first and the frames' stored bytes later, patching each size through BeginChunk and
 * EndChunk, and the free functions at the end load a file to list or replace its frames.
 */
#include "core/icons/AnimatedCursor.h"

#include "core/base/DebugLog.h"
#include "core/base/FileReading.h"
#include "core/base/SafeSave.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

namespace gs {

namespace {

using TChunkId = std::array<char, 4>;

// Each chunk starts with four id bytes and a 32-bit size, and its data follows.
constexpr std::size_t ChunkHeaderSize = 8;
// The 12 bytes are 'RIFF', the RIFF size and the form type 'ACON'.
constexpr std::size_t RiffHeaderSize = 12;
// The 'anih' data holds nine 32-bit fields: its own size, frames, steps, width, height, bit count,
// planes, default rate and flags, as SaveToBytes writes them.
constexpr std::size_t AniHeaderSize = 36;
// bfAttributes of the header: the frames are whole icon or cursor files,
// and a sequence chunk gives the order of the steps.
constexpr std::uint32_t FramesAreIconFiles = 1;
constexpr std::uint32_t HasSequence = 2;

// The array bound 5 counts the literal's terminating zero, which is dropped, so every id is
// exactly four bytes.
constexpr TChunkId Id(const char (&text)[5])
{
    return {text[0], text[1], text[2], text[3]};
}

constexpr TChunkId RiffId = Id("RIFF");
constexpr TChunkId AconId = Id("ACON");
constexpr TChunkId ListId = Id("LIST");
constexpr TChunkId HeaderId = Id("anih");
constexpr TChunkId RateId = Id("rate");
// The trailing space pads the sequence id to four bytes.
constexpr TChunkId SequenceId = Id("seq ");
constexpr TChunkId InfoListId = Id("INFO");
constexpr TChunkId FrameListId = Id("fram");
constexpr TChunkId FrameId = Id("icon");
constexpr TChunkId TitleId = Id("INAM");
constexpr TChunkId AuthorId = Id("IART");

// Does no bounds check of its own; each caller first makes sure four bytes exist at `at`.
TChunkId IdAt(TByteSpan bytes, std::size_t at)
{
    TChunkId id;
    std::memcpy(id.data(), &bytes[at], id.size());
    return id;
}

// A chunk id for messages, quoted; bytes that are not printable become '?'.
std::string Quoted(const TChunkId& id)
{
    std::string text = "'";
    for (const char c : id)
        text += c >= 0x20 && c < 0x7F ? c : '?';
    return text + "'";
}

std::string Plural(std::size_t count, std::string_view noun)
{
    // Plural(1, "byte") gives "1 byte" and Plural(3, "frame") gives "3 frames".
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

struct TChunkView {
    TChunkId Id;
    TByteSpan Data;
    // Where the chunk's header starts in the file, for messages.
    std::size_t Offset;
};

// The chunks of a block (the body of the file or of a list) that starts at
// `offset` in the file. Each chunk is padded to an even length; the pad byte
// of the block's last chunk may be missing.
std::vector<TChunkView> SplitChunks(TByteSpan block, std::size_t offset, std::string_view holder)
{
    std::vector<TChunkView> chunks;
    // `at` counts from the block's start; offset + at is the position in the file that messages
    // report.
    std::size_t at = 0;
    while (at < block.size()) {
        // Fewer than eight bytes left after the last chunk is an error, not trailing slack.
        if (!RangeInside(at, ChunkHeaderSize, block.size()))
            throw EIconError(std::string(holder) + " ends in the middle of a chunk header at offset " +
                             std::to_string(offset + at));
        const TChunkId id = IdAt(block, at);
        const std::uint32_t size = PeekU32(block, at + 4);
        const std::size_t dataAt = at + ChunkHeaderSize;
        // The declared size is checked against the bytes that remain, so a huge size cannot reach
        // past the block.
        if (!RangeInside(dataAt, size, block.size()))
            throw EIconError("the " + Quoted(id) + " chunk at offset " + std::to_string(offset + at) + " declares " +
                             Plural(size, "byte") + ", but " + std::string(holder) + " ends after " +
                             Plural(block.size() - dataAt, "byte"));
        chunks.push_back({id, block.subspan(dataAt, size), offset + at});
        // Odd sizes skip a pad byte: a 5-byte chunk at 0 puts the next header at 8 + 5 + 1 = 14.
        // When the last pad byte is missing, `at` ends one past block.size() and the loop stops.
        at = dataAt + size + (size & 1);
    }
    return chunks;
}

// The type of a list chunk and the chunks it holds.
TChunkId ListType(const TChunkView& list)
{
    // A list's data begins with its four-byte type, and its chunks follow.
    if (list.Data.size() < 4)
        throw EIconError("the 'LIST' chunk at offset " + std::to_string(list.Offset) +
                         " is too short to hold its type");
    return IdAt(list.Data, 0);
}

std::vector<TChunkView> ListContents(const TChunkView& list)
{
    // The list's data starts 8 bytes after its header and its chunks 4 bytes later, hence Offset +
    // 8 + 4. ListType must have accepted the list first, since this reads its type unchecked.
    return SplitChunks(list.Data.subspan(4), list.Offset + ChunkHeaderSize + 4,
                       "the " + Quoted(IdAt(list.Data, 0)) + " list");
}

// A table of 32-bit values, one per step; only the first `steps` entries of
// a longer table are used.
std::vector<std::uint32_t> ReadStepTable(const TChunkView& chunk, std::size_t steps, std::string_view what)
{
    // The division drops trailing bytes: a 10-byte table holds 2 values, too few for 3 steps.
    if (chunk.Data.size() / 4 < steps)
        throw EIconError("the " + std::string(what) + " holds " + Plural(chunk.Data.size() / 4, "value") + " for " +
                         Plural(steps, "step"));
    std::vector<std::uint32_t> table(steps);
    for (std::size_t i = 0; i < steps; ++i)
        table[i] = PeekU32(chunk.Data, 4 * i);
    return table;
}

// Text of an information entry: up to its terminating zero.
std::string InfoText(TByteSpan data)
{
    // Stops at the first zero byte, or takes every byte when there is none.
    const auto end = std::find(data.begin(), data.end(), std::uint8_t{0});
    return AnsiToUtf8(std::string(data.begin(), end));
}

// Throws when a chunk that may occur once has already been seen.
void RefuseSecond(bool seen, const TChunkView& chunk, std::string_view what)
{
    if (seen)
        throw EIconError("the file holds a second " + std::string(what) + " at offset " +
                         std::to_string(chunk.Offset));
}

// Writing: chunks whose size is filled in when they end.
std::size_t BeginChunk(std::string& out, const TChunkId& id)
{
    // Writes the id and a zero size, and returns where the size sits for EndChunk to fill in.
    out.append(id.data(), id.size());
    const std::size_t sizeAt = out.size();
    AppendU32(out, 0);
    return sizeAt;
}

void EndChunk(std::string& out, std::size_t sizeAt)
{
    // The size counts only bytes after the size field: with sizeAt 16 and out grown to 25 bytes,
    // the data is 25 - 16 - 4 = 5 bytes.
    const std::size_t size = out.size() - sizeAt - 4;
    if (size > UINT32_MAX)
        throw EIconError("the animated cursor's frames take more than 4 GB, more than one file can hold");
    PokeU32(out, sizeAt, static_cast<std::uint32_t>(size));
    // The pad byte is not counted in the size, and it keeps the next chunk at an even offset.
    // Nested chunks must be ended inner first, so each outer size includes its inner padding.
    if (size % 2 != 0)
        out.push_back('\0');
}

void AppendChunk(std::string& out, const TChunkId& id, std::string_view data)
{
    const std::size_t sizeAt = BeginChunk(out, id);
    out.append(data);
    EndChunk(out, sizeAt);
}

void AppendChunk(std::string& out, const TChunkId& id, const TByteBlock& data)
{
    AppendChunk(out, id, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

void AppendTextChunk(std::string& out, const TChunkId& id, const std::string& text)
{
    // The text is written with its terminating zero, which InfoText stops at when reading back.
    AppendChunk(out, id, std::string_view(text.c_str(), text.size() + 1));
}

void AppendTableChunk(std::string& out, const TChunkId& id, const std::vector<std::uint32_t>& table)
{
    const std::size_t sizeAt = BeginChunk(out, id);
    for (const std::uint32_t value : table)
        AppendU32(out, value);
    EndChunk(out, sizeAt);
}

} // namespace

bool IsAnimatedCursorData(TByteSpan bytes)
{
    // Checks only the 12-byte RIFF header; nothing after it is examined.
    return bytes.size() >= RiffHeaderSize && IdAt(bytes, 0) == RiffId && IdAt(bytes, 8) == AconId;
}

// Reading ---------------------------------------------------------------------

void TAnimatedCursor::LoadFromFile(const std::filesystem::path& fileName)
{
    const std::string bytes = ReadWholeFile(fileName);
    LoadFromBytes(AsBytes(bytes));
}

void TAnimatedCursor::LoadFromBytes(TByteSpan bytes)
{
    if (!IsAnimatedCursorData(bytes))
        throw EIconError("not an animated cursor: the file does not start with a RIFF header of form 'ACON'");
    // Writers differ in whether the RIFF size counts a last pad byte, and
    // some count the file's own header too; the chunks inside are what must
    // fit, so the body is whatever the file holds up to that size.
    const std::uint32_t riffSize = PeekU32(bytes, 4);
    // Below 4, riffSize - 4 on the next line would wrap around.
    if (riffSize < 4)
        throw EIconError("the RIFF header declares " + Plural(riffSize, "byte") + ", too few for its form type");
    // A size that counts the file's own header too is cut to the bytes present: a 1000-byte file
    // declaring 1000 gives min(996, 988) = 988 body bytes.
    const std::size_t bodySize = std::min<std::size_t>(riffSize - 4, bytes.size() - RiffHeaderSize);
    const std::vector<TChunkView> chunks =
        SplitChunks(bytes.subspan(RiffHeaderSize, bodySize), RiffHeaderSize, "the file");

    // Everything is read into `read` and moved into *this only at the end, so a throw leaves the
    // cursor unchanged.
    TAnimatedCursor read;
    // Chunks are collected first and checked after the loop, so their order in the file does not
    // matter.
    std::optional<TChunkView> header, rates, sequence;
    std::vector<TChunkView> frames;
    bool framesSeen = false;
    for (const TChunkView& chunk : chunks) {
        if (chunk.Id == HeaderId) {
            RefuseSecond(header.has_value(), chunk, "'anih' header");
            header = chunk;
        } else if (chunk.Id == RateId) {
            RefuseSecond(rates.has_value(), chunk, "'rate' table");
            rates = chunk;
        } else if (chunk.Id == SequenceId) {
            RefuseSecond(sequence.has_value(), chunk, "'seq ' table");
            sequence = chunk;
        } else if (chunk.Id == ListId && ListType(chunk) == FrameListId) {
            RefuseSecond(framesSeen, chunk, "'fram' list");
            framesSeen = true;
            for (const TChunkView& frame : ListContents(chunk)) {
                // Chunks other than 'icon' inside the frame list are dropped, not kept, so a save
                // does not write them back.
                if (frame.Id == FrameId)
                    frames.push_back(frame);
                else
                    DebugMessage("Animated cursor: " + Quoted(frame.Id) + " chunk among the frames at offset " +
                                 std::to_string(frame.Offset) + " left out");
            }
        } else if (chunk.Id == ListId && ListType(chunk) == InfoListId) {
            // Several information lists are read as one, as they are written.
            for (const TChunkView& entry : ListContents(chunk)) {
                // The last title or author found wins when several lists carry one.
                if (entry.Id == TitleId)
                    read.FTitle = InfoText(entry.Data);
                else if (entry.Id == AuthorId)
                    read.FAuthor = InfoText(entry.Data);
                else
                    read.FOtherInfo.push_back({entry.Id, TByteBlock(entry.Data.begin(), entry.Data.end())});
            }
        } else {
            // Other chunks, including lists of other types, are kept raw; SaveToBytes writes them
            // after the frames.
            read.FOtherChunks.push_back({chunk.Id, TByteBlock(chunk.Data.begin(), chunk.Data.end())});
        }
    }

    if (!header)
        throw EIconError("the file has no 'anih' header chunk");
    if (header->Data.size() < AniHeaderSize)
        throw EIconError("the 'anih' header chunk holds " + Plural(header->Data.size(), "byte") + ", it needs 36");
    const TByteSpan fields = header->Data;
    // The field at offset 0 (the header's own size) and the flags at 32 are not read; whether a
    // sequence exists is taken from the 'seq ' chunk itself.
    const std::uint32_t frameCount = PeekU32(fields, 4);
    const std::uint32_t stepCount = PeekU32(fields, 8);
    read.FWidth = PeekU32(fields, 12);
    read.FHeight = PeekU32(fields, 16);
    read.FBitCount = PeekU32(fields, 20);
    read.FPlanes = PeekU32(fields, 24);
    read.FDefaultRate = PeekU32(fields, 28);

    if (frames.empty())
        throw EIconError("the animated cursor holds no frames");
    // The header's frame count must match the 'icon' chunks actually found.
    if (frameCount != frames.size())
        throw EIconError("the header declares " + Plural(frameCount, "frame") + ", the file holds " +
                         std::to_string(frames.size()));
    if (stepCount == 0)
        throw EIconError("the header declares no steps");
    // Without a sequence, step n shows frame n, so the header must declare as many steps as
    // frames.
    if (!sequence && stepCount != frameCount)
        throw EIconError("the header declares " + Plural(stepCount, "step") + " for " +
                         Plural(frameCount, "frame") + " and no sequence");
    if (sequence) {
        // Frame numbers are zero-based; the message adds one in 64 bits, so 0xFFFFFFFF prints as
        // 4294967296 instead of wrapping to 0.
        read.FSequence = ReadStepTable(*sequence, stepCount, "sequence");
        for (std::size_t step = 0; step < stepCount; ++step)
            if (read.FSequence[step] >= frameCount)
                throw EIconError("step " + std::to_string(step + 1) + " of the sequence shows frame " +
                                 std::to_string(read.FSequence[step] + std::uint64_t{1}) + ", but the file holds " +
                                 Plural(frameCount, "frame"));
    }
    if (rates) {
        read.FRates = ReadStepTable(*rates, stepCount, "rate table");
        // Remembers that the file had a rate table, so a save writes it again even when every rate
        // equals the default.
        read.FRatesStored = true;
    }

    read.FFrames.reserve(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        TFrame& frame = read.FFrames.emplace_back();
        // The frame keeps its original bytes; SaveToBytes writes these bytes back, not a new
        // encoding of the icon.
        frame.Bytes.assign(frames[i].Data.begin(), frames[i].Data.end());
        // Both a false return and a thrown EIconError are reported with the frame's one-based
        // number.
        try {
            if (!frame.Icon.LoadFromBytes(frames[i].Data))
                throw EIconError("it is not a cursor or icon file");
        } catch (const EIconError& error) {
            throw EIconError("frame " + std::to_string(i + 1) + " cannot be read: " + error.what());
        }
    }
    *this = std::move(read);
}

// Writing ---------------------------------------------------------------------

void TAnimatedCursor::CheckSteps() const
{
    if (FFrames.empty())
        throw EIconError("an animated cursor needs at least one frame");
    // An empty rate table is allowed; every step then uses FDefaultRate (see RateOfStep).
    if (!FRates.empty() && FRates.size() != StepCount())
        throw EIconError(Plural(FRates.size(), "rate") + " given for " + Plural(StepCount(), "step"));
    for (std::size_t step = 0; step < FSequence.size(); ++step)
        if (FSequence[step] >= FFrames.size())
            throw EIconError("step " + std::to_string(step + 1) + " shows frame " +
                             std::to_string(FSequence[step] + std::uint64_t{1}) + ", but there are only " +
                             Plural(FFrames.size(), "frame"));
}

std::string TAnimatedCursor::SaveToBytes() const
{
    CheckSteps();
    std::string out;
    // The RIFF size is patched last, so it counts the form type and every chunk that follows.
    const std::size_t riffSizeAt = BeginChunk(out, RiffId);
    out.append(AconId.data(), AconId.size());

    // The header comes first and chunks of other kinds after the frames:
    // GdkPixbuf's reader refuses an information list before the header and
    // gives up at a chunk it does not know before the frames.
    const std::size_t headerAt = BeginChunk(out, HeaderId);
    // The header's first field is its own size, 36.
    for (const std::size_t value : {AniHeaderSize, FFrames.size(), StepCount()})
        AppendU32(out, static_cast<std::uint32_t>(value));
    for (const std::uint32_t value : {FWidth, FHeight, FBitCount, FPlanes, FDefaultRate})
        AppendU32(out, value);
    // The frames are always marked as icon files; the sequence flag is set only when a sequence is
    // written.
    AppendU32(out, FramesAreIconFiles | (FSequence.empty() ? 0 : HasSequence));
    EndChunk(out, headerAt);

    const bool ratesDiffer = std::any_of(FRates.begin(), FRates.end(),
                                         [this](std::uint32_t rate) { return rate != FDefaultRate; });
    // A table holding only default rates is written only when it came from a file.
    if (!FRates.empty() && (FRatesStored || ratesDiffer))
        AppendTableChunk(out, RateId, FRates);
    if (!FSequence.empty())
        AppendTableChunk(out, SequenceId, FSequence);
    // The information list is left out when it would be empty.
    if (!FTitle.empty() || !FAuthor.empty() || !FOtherInfo.empty()) {
        const std::size_t listAt = BeginChunk(out, ListId);
        out.append(InfoListId.data(), InfoListId.size());
        if (!FTitle.empty())
            AppendTextChunk(out, TitleId, FTitle);
        if (!FAuthor.empty())
            AppendTextChunk(out, AuthorId, FAuthor);
        for (const TRiffChunk& entry : FOtherInfo)
            AppendChunk(out, entry.Id, entry.Data);
        EndChunk(out, listAt);
    }

    // Frames are written from their stored Bytes, each as one 'icon' chunk.
    const std::size_t framesAt = BeginChunk(out, ListId);
    out.append(FrameListId.data(), FrameListId.size());
    for (const TFrame& frame : FFrames)
        AppendChunk(out, FrameId, frame.Bytes);
    EndChunk(out, framesAt);
    for (const TRiffChunk& chunk : FOtherChunks)
        AppendChunk(out, chunk.Id, chunk.Data);

    EndChunk(out, riffSizeAt);
    return out;
}

void TAnimatedCursor::SaveToFile(const std::filesystem::path& fileName) const
{
    SaveFileAtomically(fileName, SaveToBytes());
}

// Frames and steps ------------------------------------------------------------

TAnimatedCursor::TFrame TAnimatedCursor::MakeFrame(const TMultiResIcon& icon)
{
    // An icon without images is refused before it is stored.
    if (icon.Count() == 0)
        throw EIconError("a frame of an animated cursor needs at least one image");
    TFrame frame;
    frame.Icon = icon;
    // The bytes are encoded now, so a later save writes the icon as it was at this call.
    frame.Bytes = icon.SaveToBytes();
    return frame;
}

void TAnimatedCursor::AddFrame(const TMultiResIcon& icon)
{
    FFrames.push_back(MakeFrame(icon));
}

void TAnimatedCursor::SetFrame(std::size_t index, const TMultiResIcon& icon)
{
    // at() throws std::out_of_range for an index past the frames.
    FFrames.at(index) = MakeFrame(icon);
}

std::uint32_t TAnimatedCursor::FrameOfStep(std::size_t step) const
{
    return step < FSequence.size() ? FSequence[step] : static_cast<std::uint32_t>(step);
}

std::uint32_t TAnimatedCursor::RateOfStep(std::size_t step) const
{
    return step < FRates.size() ? FRates[step] : FDefaultRate;
}

std::uint32_t TAnimatedCursor::RateOfFrame(std::size_t frame) const
{
    // Takes the rate of the first step that shows the frame, or the default rate when none does.
    // With sequence {0, 1, 0} and rates {5, 10, 20}, frame 0 gives 5.
    for (std::size_t step = 0; step < StepCount(); ++step)
        if (FrameOfStep(step) == frame)
            return RateOfStep(step);
    return FDefaultRate;
}

// Helpers for the library panel -----------------------------------------------

TIconList AnimatedCursorFrameList(const TAnimatedCursor& cursor)
{
    TIconList list;
    // Rates are labelled in sixtieths of a second, e.g. "Frame 2, 10/60 s".
    for (std::size_t i = 0; i < cursor.FrameCount(); ++i)
        list.AddIcon("Frame " + std::to_string(i + 1) + ", " + std::to_string(cursor.RateOfFrame(i)) + "/60 s",
                     std::make_unique<TMultiResIcon>(cursor.Frame(i)));
    return list;
}

TIconList ReadAnimatedCursorFrames(const std::filesystem::path& fileName)
{
    TAnimatedCursor cursor;
    cursor.LoadFromFile(fileName);
    return AnimatedCursorFrameList(cursor);
}

void ReplaceAnimatedCursorFrame(const std::filesystem::path& fileName, std::size_t index, const TMultiResIcon& icon)
{
    TAnimatedCursor cursor;
    cursor.LoadFromFile(fileName);
    // Checked here so that the error names the file, instead of the out_of_range that SetFrame's
    // at() would throw.
    if (index >= cursor.FrameCount())
        throw EIconError(fileName.string() + " has " + Plural(cursor.FrameCount(), "frame") + "; there is no frame " +
                         std::to_string(index));
    cursor.SetFrame(index, icon);
    // The whole file is rewritten; the other frames keep the bytes they were read with.
    cursor.SaveToFile(fileName);
}

} // namespace gs
