#pragma once

#include <string>
#include <vector>

namespace gs {

class TSkinFile;

// How a document that stands for another file is saved: its contents go
// into that file rather than into the document. The icon document writes its
// formats back into the icon file it was made from.
struct TDocumentSaver {
    int DocumentType = 0;
    // False for a source file the saver cannot write into; such a document
    // goes through Save As instead.
    bool (*CanWrite)(const std::string& sourceFileName) = nullptr;
    // Writes the document into its source file; throws what writing throws.
    // Returns one sentence for each format the file cannot hold, which is
    // left out.
    std::vector<std::string> (*Write)(TSkinFile& document) = nullptr;
};

// The saver of a document type; nullptr for a type that is saved as its own
// file.
const TDocumentSaver* FindDocumentSaver(int documentType);

} // namespace gs
