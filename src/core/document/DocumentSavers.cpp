#include "core/document/DocumentSavers.h"

#include "core/document/DocumentTypes.h"
#include "core/document/IconDocument.h"

namespace gs {

namespace {

// One row per document type that is saved into another file. A table rather
// than registration at start-up: nothing has to run first, and a program
// linking the document library always has every saver.
const TDocumentSaver DocumentSavers[] = {
    {IconDocumentType, CanWriteIconFile, DocumentToIcon},
};

} // namespace

const TDocumentSaver* FindDocumentSaver(int documentType)
{
    for (const TDocumentSaver& saver : DocumentSavers)
        if (saver.DocumentType == documentType)
            return &saver;
    return nullptr;
}

} // namespace gs
