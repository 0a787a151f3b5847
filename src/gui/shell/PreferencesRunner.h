#pragma once

#include "core/app/Preferences.h"

#include <QObject>

#include <optional>

class QWidget;

namespace gs {

class Application;
class FileDialogs;
class LanguageChange;
class TSkinManager;
class UserPrompt;
class WindowRegistry;

// Runs the modal Preferences window, and shows it on the first start after
// an update.
class PreferencesRunner : public QObject {
    Q_OBJECT

public:
    struct Services {
        Application& App;
        UserPrompt& Prompt;
        FileDialogs& Dialogs;
        const TSkinManager& Manager;
        const WindowRegistry& Windows;
        LanguageChange& Languages;
        QWidget& Parent;
    };

    explicit PreferencesRunner(Services services);

    // With a page, opened on it; `firstStart` shows the first-start pages without Cancel.
    void Show(std::optional<TPreferencesPage> page = std::nullopt, bool firstStart = false);
    // The first start after an update ([GENERAL] LastBuild differs from the
    // version): shows the Preferences with "Image editors" and "File Types"
    // and no Cancel, and remembers the version.
    void ShowAfterUpdate();

signals:
    // OK or Apply stored new settings.
    void Applied();

private:
    Services FServices;
};

} // namespace gs
