#pragma once

#include "core/base/UserPrompt.h"
#include "core/icons/BitmapList.h"
#include "core/icons/IconProcessingStorageLibrary.h"
#include "core/imaging/Bitmap.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What tests of the open-document list and the windows share: a user who
// answers from a script and icon files made on the spot.
namespace gs::test {

// Answers questions from a script, in order; a message with only an OK
// button is answered OK without using the script. A question the script
// does not cover fails the test and is answered Cancel.
struct ScriptedPrompt : UserPrompt {
    struct Question {
        std::string Text;
        std::string Caption;
        PromptButtons Buttons;
        PromptIcon Icon;
    };
    std::vector<Question> Asked;
    std::deque<PromptAnswer> Answers;

    PromptAnswer Ask(const std::string& text, const std::string& caption, PromptButtons buttons,
                     PromptIcon icon) override
    {
        Asked.push_back({text, caption, buttons, icon});
        if (buttons == PromptButtons::Ok)
            return PromptAnswer::Ok;
        if (Answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text;
            return PromptAnswer::Cancel;
        }
        const PromptAnswer answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    // The texts asked so far, and then forgets them.
    std::vector<std::string> TakeTexts()
    {
        std::vector<std::string> texts;
        for (const Question& question : Asked)
            texts.push_back(question.Text);
        Asked.clear();
        return texts;
    }
};

// A square picture of one colour.
inline TBitmap SolidPicture(int size, TRGBQuad colour)
{
    TBitmap picture(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            picture.SetPixel(x, y, colour);
    return picture;
}

// Writes an .ico file with one solid format per (size, bit count).
inline void WriteSolidIcon(const std::string& path, std::initializer_list<std::pair<int, int>> formats,
                           TRGBQuad colour = {40, 80, 160, 255})
{
    TBitmapList list;
    for (const auto& [size, bits] : formats)
        list.AddBitmap(std::to_string(bits), std::make_unique<TBitmap>(SolidPicture(size, colour)));
    list.BuildIcon()->SaveToFile(path);
}

// Writes an .icl library of `count` icons, each a 16-pixel 8-bit and a
// 32-pixel 32-bit format; icon i is coloured by its number.
inline void WriteSolidLibrary(const std::string& path, int count)
{
    TIconList icons;
    for (int i = 0; i < count; ++i) {
        TBitmapList list;
        const TRGBQuad colour{static_cast<std::uint8_t>(40 * i), 0, 0, 255};
        list.AddBitmap("8", std::make_unique<TBitmap>(SolidPicture(16, colour)));
        list.AddBitmap("32", std::make_unique<TBitmap>(SolidPicture(32, colour)));
        icons.AddIcon("icon" + std::to_string(i), list.BuildIcon());
    }
    T16BitWriter(icons).SaveToFile(path);
}

} // namespace gs::test
