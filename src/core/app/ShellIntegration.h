#pragma once

#include <string>

namespace gs {

// One associable row of the shell association table.
struct AssociationRow {
    int Row;
    const char* Extension;   // ".ico"
    const char* Description; // "Icon"
    bool DefaultAssociate;
    bool IconIsTheFile; // the file type's icon is the file itself, else the program's icon
};

// The desktop's registrations of this program: file associations and the
// "Create Icon with Glyphsmith" action on image files. The platform layer
// implements it for the desktop in use.
class ShellIntegration {
public:
    virtual ~ShellIntegration() = default;
    // True when the extension's current default handler is this program.
    virtual bool BelongsToProgram(const AssociationRow& row) const = 0;
    virtual void Associate(const AssociationRow& row) = 0;
    virtual void RemoveAssociation(const AssociationRow& row) = 0;
    virtual void RegisterShellVerbs() = 0;
    virtual void RemoveShellVerbs() = 0;
};

} // namespace gs
