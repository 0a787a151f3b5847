#pragma once

#include <string>

namespace gs {

class UserPrompt;

// Opens a web address or a file with the desktop's program for it: xdg-open
// started with an argument list, never through a shell. A local file that
// does not exist is told as "File not found."; an opener that cannot be
// started as the association error for the file's extension. False when
// nothing was started.
bool ShellOpen(const std::string& target, UserPrompt& prompt);

} // namespace gs
