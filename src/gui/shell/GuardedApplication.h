#pragma once

#include <QApplication>

namespace gs {

// The editor's QApplication. An exception of the program that escapes an
// event handler is written to the debug log as "<class name> : <message>"
// and ends the event loop, so that the settings are still written back.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

// Writes an exception that reached the event loop to the debug log and to standard error.
void ReportEscapedException(const std::exception& error);

} // namespace gs
