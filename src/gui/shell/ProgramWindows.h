#pragma once

namespace gs {

class Application;
class FileDialogs;
class ReplacePrompt;
class TBitmap;
class TFileReplacer;
class UserPrompt;
class WindowRegistry;

// What the windows made alone for a harvest are lent; all outlive them.
struct HarvestServices {
    Application& App;
    UserPrompt& Prompt;
    ReplacePrompt& Replace;
    FileDialogs& Dialogs;
    TFileReplacer& Replacer;
    const TBitmap& SplashPicture;
};

// Lists every kind of window of the program in `windows`.
void ListProgramWindows(WindowRegistry& windows, const HarvestServices& services);

} // namespace gs
