#pragma once

#include <QString>

namespace gs {

// Gives a control its name for the settings and the language files and its
// name for screen readers; returns it, so that it can be named where it is
// made.
template <typename Control>
Control* Named(Control* control, const char* name, const QString& accessibleName)
{
    control->setObjectName(name);
    control->setAccessibleName(accessibleName);
    return control;
}

} // namespace gs
