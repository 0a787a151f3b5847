#pragma once

#include <QMainWindow>

class QMdiArea;

namespace gs {

class Application;
class UserPrompt;

// The frame of the program: a multiple-document window whose children are the
// document windows. Creation runs the support-library check and the shell
// registrations; the settings are written back by the Application, not here.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // `application` has been started; `prompt` tells the user about failed checks.
    MainWindow(Application& application, UserPrompt& prompt, QWidget* parent = nullptr);

    // True when a start-up check failed: the window must not be shown and the
    // program ends.
    bool TerminateRequested() const { return FTerminateRequested; }
    QMdiArea* MdiArea() const { return FMdiArea; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FormCreate(UserPrompt& prompt);

    Application& FApplication;
    QMdiArea* FMdiArea;
    bool FTerminateRequested = false;
};

} // namespace gs
