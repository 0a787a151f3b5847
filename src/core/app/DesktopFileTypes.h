#pragma once

#include <string>
#include <string_view>
#include <vector>

// The file types the program opens as the desktop names them (MIME types):
// the icon containers from their table, icon themes and pictures. The
// installed desktop entry, the installed MIME package and the per-user file
// associations are all made from here.
namespace gs {

struct TDesktopFileType {
    std::string Extension;              // ".ico"
    std::vector<std::string> MimeTypes; // the main type first
    // A type that no shared MIME database knows, which the program declares
    // itself (with this comment).
    bool Declared = false;
    std::string Comment;
};

// Every extension the program opens or associates, icon containers first.
const std::vector<TDesktopFileType>& DesktopFileTypes();
// The row of an extension with its dot, in any case; nullptr for others.
const TDesktopFileType* FindDesktopFileType(std::string_view extension);

// The types of the icon containers the program can read, each once, in the
// table's order.
std::vector<std::string> IconContainerMimeTypes();
// The types the program's desktop entry claims: the readable icon
// containers, then icon themes and pictures, each once.
std::vector<std::string> DesktopEntryMimeTypes();

// A shared-mime-info package that declares the declared types of the given
// extensions (each glob under its type); empty when none of them is declared.
std::string MimePackageText(const std::vector<std::string>& extensions);
// The package of every declared type.
std::string MimePackageText();

} // namespace gs
