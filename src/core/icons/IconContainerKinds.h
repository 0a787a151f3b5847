#pragma once

#include "core/icons/BinaryReading.h"

#include <optional>
#include <string>

// The kinds of file that hold icons, told apart by their bytes or by their
// names from one table, so that every reader agrees on which names and
// contents make an icon, a cursor, an icon library or a program.
namespace gs {

enum class TIconContainerKind { Ico, Cur, Icl, Pe, Ne, Ani };

struct TIconContainerKindInfo {
    TIconContainerKind Kind;
    // The kind's short name in listings ("ico", "icl", "pe", ...).
    const char* Name;
    // Lower-case extensions by which a file name is taken to be of this
    // kind (nullptr where there is no second one, or none at all): a
    // program's name does not say whether it is a 16- or a 32-bit one, so
    // by name every program counts as Pe.
    const char* Extensions[2];
    // An icon library, a program or an animated cursor, whose icons (or
    // frames) are numbered ("FILE,N").
    bool HoldsManyIcons;
};

// The table, one row per kind.
const TIconContainerKindInfo& IconContainerKindInfo(TIconContainerKind kind);

// The kind of a file by its name: the extension without regard to case,
// ignoring a trailing ",N" icon number. Nothing for other names.
std::optional<TIconContainerKind> IconContainerKindOfName(const std::string& fileName);

// The kind of a file by its bytes: the header of an icon, cursor or
// animated cursor file, or an executable's NE or PE header. An NE file is an icon library when its
// name says so (".icl"), else a 16-bit program. Nothing for other bytes.
std::optional<TIconContainerKind> IconContainerKindOfBytes(TByteSpan bytes, const std::string& fileName);

// True for the kinds whose icons are numbered: icon libraries and programs.
inline bool HoldsManyIcons(TIconContainerKind kind) { return IconContainerKindInfo(kind).HoldsManyIcons; }

} // namespace gs
