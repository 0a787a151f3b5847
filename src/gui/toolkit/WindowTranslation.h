#pragma once

#include <QObject>

#include <string>

class QWidget;

namespace gs {

class TTranslation;

// Names the language-file section of a window or of a panel that is a window
// of its own inside another one. Windows without one use their class name
// without namespace.
void SetWindowClass(QWidget* window, const char* windowClass);
// Names the section under which the code of a window or panel looks up its
// own texts (WindowTexts), where that is not the section of its window class.
void SetTextsClass(QWidget* component, const char* textsClass);
// The section under which the texts of `window` are kept.
std::string WindowClassOf(const QWidget& window);
// Marks a component whose texts are data (file names, sizes, the user's own
// entries): the translation leaves it, and the components it owns, alone.
void KeepTexts(QObject* component);

// Translates the texts of a window's components, walking its widgets, menus
// and actions: each text is looked up under the window's class and the
// component's name (captions and texts under the name, tool tips under the
// name + "Hint", the items of a group of radio buttons under the group's
// name + index), and a key the language file lacks is added with the text the
// component holds. Components the window translated itself (WindowTexts) and
// components without a name are left as they are. Nothing happens without a
// language file. A window is translated once; later calls do nothing.
void TranslateWindow(TTranslation& translation, QWidget& window);

// Translates every window of the program when it is first shown: top-level
// windows of the program's own classes and every widget given a window class.
// Install one per application; it works while it lives.
// Loads the toolkit's own translations (standard buttons, the file dialogs)
// for the language's locale code, when the code is set and the toolkit has
// them installed; otherwise they stay English, as the debug log says.
void InstallToolkitTranslation(const TTranslation& translation, QObject* owner);

class WindowTranslationFilter : public QObject {
public:
    WindowTranslationFilter(TTranslation& translation, QObject* parent);
    ~WindowTranslationFilter() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TTranslation& FTranslation;
};

} // namespace gs
