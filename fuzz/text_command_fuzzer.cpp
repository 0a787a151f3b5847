// Feeds arbitrary bytes through the frame reader of the instance channel, the
// text-command parser and the window-bounds reader, and checks what every parse promises: a known command number or -1
// with the outputs untouched, and pieces that all come from the text.
#include "core/app/TextCommands.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string first = "\x01", second = "\x01", rest = "\x01";
    const int number = gs::ParseTextCommand(text, first, second, rest);
    Check(number == -1 || (number >= 1 && number <= 26));
    if (number == -1) {
        Check(first == "\x01" && second == "\x01" && rest == "\x01");
    } else {
        for (const std::string* piece : {&first, &second, &rest})
            Check(*piece == "\x01" || text.find(*piece) != std::string::npos);
        static_cast<void>(gs::ParseWindowBounds(first));
    }
    // The same bytes as a stream of frames: every text taken fits the bound.
    gs::TTextCommandFrameReader reader;
    reader.Append(text.data(), text.size());
    while (const auto frame = reader.Next())
        Check(frame->size() <= gs::MaxTextCommandBytes && frame->size() + 4 <= size);
    return 0;
}
