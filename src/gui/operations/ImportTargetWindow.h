#pragma once

class QWidget;

namespace gs {

// A document's window as the import commands reach it: the parent of the
// import dialog, told when formats were written into its document. The
// document window implements it; the commands sit below the windows.
class ImportTargetWindow {
public:
    virtual ~ImportTargetWindow() = default;
    virtual QWidget* ImportDialogParent() = 0;
    // Formats were written into the document by an import: the window reads
    // them again and shows them.
    virtual void ImageImported() = 0;
};

} // namespace gs
