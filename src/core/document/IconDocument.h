#pragma once

#include "core/icons/BitmapList.h"
#include "core/icons/IconFormatStorage.h"
#include "core/imaging/ImageWriteOptions.h"

#include <string>
#include <vector>

namespace gs {

class TSkinFile;

// The file in a work folder that names the icon file the folder stands for,
// so that a folder left behind by an earlier run can be recognised.
inline constexpr const char* WorkFolderMarkerName = "source.txt";
// The document file of a work folder.
inline constexpr const char* WorkDocumentName = "definition.ici";
// The file in a work folder that keeps the images of the formats as they
// were read (an icon or cursor file; the key StoredImage of a section is the
// position of its image there).
inline constexpr const char* StoredImagesName = "stored.ico";
// Icon documents save sections Icon0 to Icon100.
inline constexpr int MaxIconFormatSection = 100;

// Converts an icon file (.ico, .cur, or "library.icl,3" and the like) into a
// fresh work document under `temporaryFolder`: one section Icon<n> and one
// PNG file Icon<n>.png per format (written with `writeOptions`), deepest and
// largest first, each with how it was stored (Encoding, StoredImage and, for
// cursors, HotspotX and HotspotY). Returns the document's path. With `reuse`, a work document left for
// the same icon file by an earlier run is returned unchanged when there is
// one. A new work folder never takes the name of anything that exists.
// `leftOut`, when given, receives the formats of the file that could not be
// read and are not in the document, one sentence each (TBitmapList::Problems;
// none for a reused document). Throws what reading the icon throws (nothing
// is left behind), and EFileError when the work folder cannot be made.
std::string IconToDocument(const std::string& iconFileName, bool reuse, const std::string& temporaryFolder,
                           const TImageWriteOptions& writeOptions, std::vector<std::string>* leftOut = nullptr);

// Makes a fresh work folder for the icon file under `temporaryFolder`, with
// its marker, and returns the path its document is to have (the document
// itself is not written). Safe from several threads. Throws EFileError
// "Unable to create temporary file" when no folder can be made.
std::string NewWorkDocument(const std::string& iconFileName, const std::string& temporaryFolder);

// Writes the document's formats (sections Icon0 to Icon100 with a readable
// image; PixelFormat defaults to 24) to its source file: a whole .ico or .cur
// file (with the formats' hot spots), or icon N of "library.icl,N". A format
// whose picture is still that of its stored image is written as it was read;
// the others are encoded as they were stored, new ones by the preference for
// PNG. A document without formats is refused with an EIconError. Returns one
// sentence for each format the file's kind cannot hold (an .ico keeps formats
// up to 256 pixels), which is left out.
std::vector<std::string> DocumentToIcon(TSkinFile& document);
// The document's formats (sections Icon0 to Icon100 with a readable image),
// each labelled with its bit count, in section order.
TBitmapList DocumentFormats(TSkinFile& document);
// Gives every format without an Encoding the one `rules` choose for its size
// and depth, for documents that are saved without the user's preferences.
void SetFormatEncodings(TSkinFile& document, const TIconEncodingRules& rules);
// Whether DocumentToIcon can write into the file: one with a folder that is
// not a program (.exe, .dll), whose icons are only ever read.
bool CanWriteIconFile(const std::string& fileName);

// The work documents under `temporaryFolder` whose marker names the icon
// file, most recently changed first: what a crashed run left to recover. Only
// real folders owned by the user count; links are never followed.
std::vector<std::string> FindWorkDocuments(const std::string& iconFileName, const std::string& temporaryFolder);

// The icon file a work folder stands for, from its marker; empty when the
// folder has none.
std::string WorkFolderSource(const std::string& workFolder);
// Makes the work folder stand for another icon file (after Save As), so that
// a later recovery offers it for that file. Throws EFileError.
void WriteWorkFolderSource(const std::string& workFolder, const std::string& iconFileName);

} // namespace gs
