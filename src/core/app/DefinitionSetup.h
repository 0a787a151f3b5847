#pragma once

#include "core/document/AcceleratedDefinitionFile.h"

namespace gs {

class TFolderTable;
class UserPrompt;
struct TAppSettings;

// The definition environment of a started program: the LANGUAGE and PLUGINS
// folders of the table, the current identity's version and title, and the
// document preferences among the settings (kept by pointer, so that changes
// apply at once; `settings` must outlive the definitions).
TDefinitionEnvironment MakeDefinitionEnvironment(const TFolderTable& folders, const TAppSettings* settings,
                                                 UserPrompt* prompt);

} // namespace gs
