#pragma once

#include "platform/FolderWatch.h"

#include <functional>

namespace gs {

class Application;
class FileDialogs;
class IconImportCommands;
class ImageCommands;
class TFileReplacer;
class TMainThreadPoster;
class TSkinManager;
class UserPrompt;

// What the program lends every document window and its panels: the run
// (settings and identity), the list of open documents, the user's questions,
// the replace confirmation, the file dialogs, the import commands, the image
// command, the poster that the folder watches hand their changes to and the
// opener of the Preferences window. All outlive the windows; without an image
// command the editing entries stay disabled, without a poster the windows do
// not watch their folders, and without an opener Tools > Preferences is
// disabled.
struct DocumentServices {
    Application& App;
    TSkinManager& Manager;
    UserPrompt& Prompt;
    TFileReplacer& Replacer;
    FileDialogs& Dialogs;
    IconImportCommands& Imports;
    ImageCommands* Images = nullptr;
    TMainThreadPoster* Poster = nullptr;
    std::function<void()> ShowPreferences;
    // How the windows watch their work folders (tests make them poll).
    FolderWatch::Method WatchMethod = FolderWatch::Method::Notify;
    // Set once the user has been told that changes are looked for every
    // second, so that the next window does not tell it again.
    bool ToldOfPolling = false;
};

} // namespace gs
