#pragma once

#include "core/base/BasicTypes.h"
#include "gui/toolkit/WindowTexts.h"

#include <QDialog>

#include <optional>
#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace gs {

class Application;
class FileDialogs;

// Asks where an icon set goes and how it is made: the folder, and the
// icon's name and context for the sizes of an icon theme, or the background
// of the touch icon for web icons. OK is enabled while the answers can be used.
class IconSetExportDialog : public QDialog {
    Q_OBJECT
public:
    enum class Kind { IconTheme, WebIcons };

    IconSetExportDialog(Kind kind, const QString& iconName, Application& application, FileDialogs& dialogs,
                        QWidget* parent = nullptr);

    std::string Folder() const;
    std::string IconName() const;
    std::string Context() const;
    // The touch icon's background; nothing while the text is no "#RRGGBB".
    std::optional<TColor> Background() const;

private:
    void Browse();
    void PickBackground();
    void UpdateOk();

    Kind FKind;
    FileDialogs& FDialogs;
    WindowTexts FTexts;
    QLineEdit* FFolder = nullptr;
    QLineEdit* FName = nullptr;
    QComboBox* FContext = nullptr;
    QLineEdit* FBackground = nullptr;
    QPushButton* FOk = nullptr;
};

} // namespace gs
