#pragma once

#include <QApplication>

#include <exception>
#include <functional>

namespace gs {

// The editor's QApplication. An exception that escapes an event handler is
// written to the debug log as "<class name> : <message>" and the program
// keeps running: one failed command must not cost the user the other open
// documents.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

// Runs `deliver` (the delivery of one event) and reports any std::exception
// that escapes it; false when one did.
bool DeliverGuarded(const std::function<bool()>& deliver);

// Writes an exception that reached the event loop to the debug log and to standard error.
void ReportEscapedException(const std::exception& error);

} // namespace gs
