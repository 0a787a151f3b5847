#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gs {

class TCustomIniFile;

// Settings section of the list of outside image editors.
inline constexpr std::string_view ImageEditorsSection = "ImageEditors";
// The two entries that hand a file to the desktop instead of a program.
inline constexpr std::string_view ShellOpenVerb = "Shell\\Open";
inline constexpr std::string_view ShellEditVerb = "Shell\\Edit";

// The numbers of the image command below 0; 0, 1, 2 ... edit with editor N.
enum ImageCommandNumber : int {
    icEditDefault = -2, // a double click: edit with the default editor
    icRunFile = -3,
    icBrowseImport = -5,
    icCustomizeEditors = -6,
    icDeleteFormat = -7,
    icTemplateCut = -8,
    icImportDefault = -9,
    icImportClipboard = -10,
    icImportBitmap = -11,
};

// One outside editor: the name shown in menus and the program that is
// started, or one of the two shell verbs.
struct TImageEditor {
    std::string Name;
    std::string File;
    bool operator==(const TImageEditor&) const = default;
};

// [ImageEditors] EditorName/EditorFile 0, 1, ... up to the first missing
// EditorFile; a missing name reads as "UNDEFINED".
std::vector<TImageEditor> ReadImageEditors(const TCustomIniFile& settings);
// Erases [ImageEditors] and writes the list numbered from 0 in list order.
void WriteImageEditors(TCustomIniFile& settings, const std::vector<TImageEditor>& editors);
// The list the Preferences start from: the stored one, or the two shell
// entries ("Shell Edit", "Shell Open") when none is stored.
std::vector<TImageEditor> EditorsOrShellEntries(const TCustomIniFile& settings);
// True for "Shell\Open" and "Shell\Edit".
bool IsShellVerb(std::string_view file);

// True for the picture types (.bmp, .jpg, .jpeg, .jpe, .png, .wmf) for which
// a desktop without a program of its own is made up for by the user's own
// image editors: telling the user so leads to the list of editors.
bool IsEditorPictureFile(const std::string& fileName);

// The program file of editor `number` (a number below 0 counts as 0); empty
// when the list has no such entry.
std::string EditorFileOf(const TCustomIniFile& settings, int number);

} // namespace gs
