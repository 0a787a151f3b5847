#pragma once

#include <functional>
#include <string>

namespace gs {

class UserPrompt;

// Opens the list of the user's image editors (the Preferences window on its
// "Image editors" page).
using ImageEditorsOpener = std::function<void()>;

// Opens a web address or a file with the desktop's program for it: xdg-open
// started with an argument list, never through a shell. A local file that
// does not exist is told as "File not found."; a file whose type has no
// program on the desktop as TellNoProgramFor does; an opener that cannot be
// started as the association error for the file's extension. False when
// nothing was started.
bool ShellOpen(const std::string& target, UserPrompt& prompt, const ImageEditorsOpener& showImageEditors = {});

// Tells the user that the desktop has no program for the file's type: for a
// picture the user's image editors can stand in for, with the offer to name
// one, and `showImageEditors` is opened; otherwise as an association error
// naming the extension.
void TellNoProgramFor(const std::string& file, UserPrompt& prompt, const ImageEditorsOpener& showImageEditors);

} // namespace gs
