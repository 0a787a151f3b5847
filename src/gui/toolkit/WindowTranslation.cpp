#include "gui/toolkit/WindowTranslation.h"

#include "core/app/Translation.h"
#include "core/base/DebugLog.h"
#include "gui/toolkit/WindowTexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QCoreApplication>
#include <QDockWidget>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QWidget>

#include <functional>
#include <map>

namespace gs {

namespace {

constexpr const char* WindowClassProperty = "gsWindowClass";
constexpr const char* KeepTextsProperty = "gsKeepTexts";
constexpr const char* TranslatedProperty = "gsTranslated";
constexpr const char* TextsClassProperty = "gsTextsClass";

bool IsTranslated(const QObject& object) { return object.property(TranslatedProperty).toBool(); }

// The classes of the program live in its namespace; Qt's own windows (message
// boxes, file dialogs, menus as pop-ups) carry texts of their callers.
bool IsProgramClass(const QObject& object)
{
    return QByteArray(object.metaObject()->className()).startsWith("gs::");
}

// An action's tool tip that nobody set is its text without "&" and a
// trailing "...": that is no text of its own.
bool HasOwnToolTip(const QAction& action)
{
    QString derived = action.text();
    derived.remove('&');
    if (derived.endsWith("..."))
        derived.chop(3);
    return !action.toolTip().isEmpty() && action.toolTip() != derived.trimmed();
}

class WindowWalker {
public:
    WindowWalker(TTranslation& translation, const QWidget& root)
        : FTranslation(translation), FRoot(root), FCodeSection(TextsClassOf(root, WindowClassOf(root)))
    {
    }

    // `codeSection` is where the code of the window being walked looks up
    // the texts it translates itself.
    void Walk(QObject& object, const std::string& section, const std::string& codeSection)
    {
        if (object.property(KeepTextsProperty).toBool())
            return;
        std::string current = section;
        std::string code = codeSection;
        if (auto* widget = qobject_cast<QWidget*>(&object)) {
            if (!object.property(WindowClassProperty).isNull()) {
                // A panel shown before its window has been translated already.
                if (widget != &FRoot && IsTranslated(*widget))
                    return;
                current = WindowClassOf(*widget);
                code = current;
                widget->setProperty(TranslatedProperty, true);
            }
            code = TextsClassOf(*widget, code);
            FCodeSection = code;
            if (!TranslateWidget(*widget, current))
                return;
        } else if (auto* action = qobject_cast<QAction*>(&object)) {
            FCodeSection = code;
            TranslateAction(*action, current);
        }
        for (QObject* child : object.children())
            Walk(*child, current, code);
    }

    // The title of a dialog: its caption under its own name.
    void TranslateTitle(QWidget& window, const std::string& section)
    {
        if (qobject_cast<QDialog*>(&window) == nullptr)
            return;
        Translate(
            section, Name(window), window.windowTitle(), [&window](const QString& text) { window.setWindowTitle(text); },
            &window);
    }

private:
    static std::string Name(const QObject& object) { return object.objectName().toStdString(); }

    static std::string TextsClassOf(const QWidget& widget, const std::string& fallback)
    {
        const QVariant given = widget.property(TextsClassProperty);
        return given.isNull() ? fallback : given.toString().toStdString();
    }

    // Looks `text` up under `key`; `apply` receives a translation that differs.
    // A control whose accessible name was its English text is named by the
    // translation too, so that a screen reader says what the window shows.
    void Translate(const std::string& section, const std::string& key, const QString& text,
                   const std::function<void(const QString&)>& apply, QWidget* named = nullptr)
    {
        if (key.empty() || key.rfind("qt_", 0) == 0 || TranslatedByWindowCode(FCodeSection, key))
            return;
        const std::string english = text.toStdString();
        // Two components of one name with different texts would get the same
        // translation; the first one keeps the key.
        const auto [seen, first] = FSeen.emplace(section + '\n' + key, english);
        if (!first && seen->second != english) {
            DebugMessage("Translation: " + section + " -> " + key + " names more than one text");
            return;
        }
        std::string translated = english;
        if (!FTranslation.TranslateComponentText(translated, section, key) || translated == english)
            return;
        const QString local = QString::fromStdString(translated);
        apply(local);
        if (named != nullptr)
            RenameAccessibly(*named, text, local);
    }

    static QString Plain(QString text) { return text.remove('&'); }

    static void RenameAccessibly(QWidget& widget, const QString& english, const QString& local)
    {
        if (widget.accessibleName() == Plain(english))
            widget.setAccessibleName(Plain(local));
    }

    void TranslateHint(QWidget& widget, const std::string& section, const std::string& key)
    {
        Translate(section, key, widget.toolTip(), [&widget](const QString& text) { widget.setToolTip(text); });
    }

    void TranslateAction(QAction& action, const std::string& section)
    {
        if (action.isSeparator() || action.property(KeepTextsProperty).toBool())
            return;
        const std::string name = Name(action);
        const bool ownToolTip = HasOwnToolTip(action);
        const QString english = action.text();
        Translate(section, name, english, [&action, &english](const QString& text) {
            action.setText(text);
            // Buttons that show the action and were named by its text.
            for (QObject* shown : action.associatedObjects())
                if (auto* widget = qobject_cast<QWidget*>(shown))
                    RenameAccessibly(*widget, english, text);
        });
        if (ownToolTip)
            Translate(section, name + "Hint", action.toolTip(),
                      [&action](const QString& text) { action.setToolTip(text); });
    }

    // Translates one widget; false when what it owns is not visited (the
    // inner parts of lists, edits and boxes hold data, not texts).
    bool TranslateWidget(QWidget& widget, const std::string& section)
    {
        const std::string name = Name(widget);
        const std::string hint = name + "Hint";
        if (auto* menu = qobject_cast<QMenu*>(&widget)) {
            // A menu that drops down from a named action shows that action's
            // text as its title; the action is translated under its own name.
            if (menu->menuAction()->objectName().isEmpty())
                Translate(
                    section, name, menu->title(), [menu](const QString& text) { menu->setTitle(text); }, menu);
            return true;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
            // A tool button that shows an action takes its texts from the action.
            auto* tool = qobject_cast<QToolButton*>(button);
            if (tool == nullptr || tool->defaultAction() == nullptr) {
                Translate(
                    section, name, button->text(), [button](const QString& text) { button->setText(text); }, button);
                TranslateHint(widget, section, hint);
            }
            return true;
        }
        if (auto* label = qobject_cast<QLabel*>(&widget)) {
            if (label->pixmap().isNull())
                Translate(
                    section, name, label->text(), [label](const QString& text) { label->setText(text); }, label);
            TranslateHint(widget, section, hint);
            return true;
        }
        if (auto* group = qobject_cast<QGroupBox*>(&widget)) {
            Translate(
                section, name, group->title(), [group](const QString& text) { group->setTitle(text); }, group);
            TranslateHint(widget, section, hint);
            // Unnamed radio buttons are the items of the group, numbered from 0.
            int index = 0;
            for (QRadioButton* item : group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
                if (!item->objectName().isEmpty())
                    continue;
                Translate(section, name + std::to_string(index++), item->text(),
                          [item](const QString& text) { item->setText(text); });
            }
            return true;
        }
        if (auto* tabs = qobject_cast<QTabWidget*>(&widget)) {
            // Each tab's caption under the name of its page.
            for (int index = 0; index < tabs->count(); ++index)
                Translate(
                    section, Name(*tabs->widget(index)), tabs->tabText(index),
                    [tabs, index](const QString& text) { tabs->setTabText(index, text); }, tabs->widget(index));
            TranslateHint(widget, section, hint);
            return true;
        }
        if (qobject_cast<QToolBar*>(&widget) != nullptr || qobject_cast<QDockWidget*>(&widget) != nullptr) {
            Translate(
                section, name, widget.windowTitle(), [&widget](const QString& text) { widget.setWindowTitle(text); },
                &widget);
            TranslateHint(widget, section, hint);
            return true;
        }
        if (qobject_cast<QComboBox*>(&widget) != nullptr) {
            // The text of a combo box is its current entry: data.
            TranslateHint(widget, section, hint);
            return false;
        }
        if (qobject_cast<QLineEdit*>(&widget) != nullptr || qobject_cast<QTextEdit*>(&widget) != nullptr ||
            qobject_cast<QPlainTextEdit*>(&widget) != nullptr || qobject_cast<QAbstractItemView*>(&widget) != nullptr ||
            qobject_cast<QAbstractSpinBox*>(&widget) != nullptr)
            return false;
        if (qobject_cast<QMenuBar*>(&widget) != nullptr || qobject_cast<QStatusBar*>(&widget) != nullptr)
            return true;
        // Any other control: its tool tip under its name.
        if (!name.empty() && !widget.toolTip().isEmpty()) {
            DebugMessage("Generalized : " + section + " -> (" + widget.metaObject()->className() + ") " + name);
            TranslateHint(widget, section, name);
        }
        return true;
    }

    TTranslation& FTranslation;
    const QWidget& FRoot;
    std::string FCodeSection;
    std::map<std::string, std::string> FSeen;
};

} // namespace

void SetWindowClass(QWidget* window, const char* windowClass) { window->setProperty(WindowClassProperty, windowClass); }

void SetTextsClass(QWidget* component, const char* textsClass) { component->setProperty(TextsClassProperty, textsClass); }

std::string WindowClassOf(const QWidget& window)
{
    const QVariant given = window.property(WindowClassProperty);
    if (!given.isNull())
        return given.toString().toStdString();
    const QByteArray name = window.metaObject()->className();
    const qsizetype colons = name.lastIndexOf("::");
    return (colons < 0 ? name : name.mid(colons + 2)).toStdString();
}

void KeepTexts(QObject* component) { component->setProperty(KeepTextsProperty, true); }

void InstallToolkitTranslation(const TTranslation& translation, QObject* owner)
{
    const std::string code = translation.LocaleCode();
    if (code.empty())
        return;
    auto* toolkit = new QTranslator(owner);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (toolkit->load(QLocale(QString::fromStdString(code)), "qtbase", "_", folder)) {
        QCoreApplication::installTranslator(toolkit);
        return;
    }
    DebugMessage("No toolkit translation for \"" + code + "\" in " + folder.toStdString());
    delete toolkit;
}

void TranslateWindow(TTranslation& translation, QWidget& window)
{
    if (IsTranslated(window))
        return;
    window.setProperty(TranslatedProperty, true);
    if (translation.LanguageFile() == nullptr || window.property(KeepTextsProperty).toBool())
        return;
    const std::string section = WindowClassOf(window);
    WindowWalker walker(translation, window);
    walker.TranslateTitle(window, section);
    walker.Walk(window, section, WindowClassOf(window));
}

WindowTranslationFilter::WindowTranslationFilter(TTranslation& translation, QObject* parent)
    : QObject(parent), FTranslation(translation)
{
}

WindowTranslationFilter::~WindowTranslationFilter() = default;

bool WindowTranslationFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType() && !IsTranslated(*watched)) {
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->property(WindowClassProperty).isNull() || (widget->isWindow() && IsProgramClass(*widget)))
            TranslateWindow(FTranslation, *widget);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace gs
