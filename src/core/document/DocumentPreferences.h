#pragma once

namespace gs {

// The user's preferences that definitions and documents follow. The program
// keeps them among its settings and hands documents a pointer to them
// (TDefinitionEnvironment::Preferences), which is read each time a value is
// needed, so that a changed preference applies at once. The initial values
// are the defaults.
struct TDocumentPreferences {
    // Values of choice attributes are shown by their descriptions.
    bool DescriptiveNames = true;
    // Sections and attributes that only the definition holds are shown.
    bool ShowShadowAttrs = true;
    // Populated definitions are kept in a cache file beside their source.
    bool CacheDefinitions = true;
    // 1: documents are written through the profile functions.
    int SectionBehaviour = 2;
    // New 32-bit icon formats at least this many pixels wide and high are
    // stored as PNG when an icon is saved; 0: never.
    int IconPngFromSide = 256;
};

} // namespace gs
