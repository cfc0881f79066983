#pragma once

#include <QAccessible>
#include <QStringList>
#include <QWidget>

// What assistive technology finds to press under a widget.
namespace AccessibleControls {

// The names of the buttons and check boxes shown under `iface`, depth first
// (painted ones too), an empty name for one that has none.
inline void collectNames(QAccessibleInterface *iface, QStringList &names)
{
    if (!iface || !iface->isValid() || iface->state().invisible)
        return;
    if (iface->role() == QAccessible::Button || iface->role() == QAccessible::CheckBox)
        names.append(iface->text(QAccessible::Name));
    for (int i = 0; i < iface->childCount(); ++i)
        collectNames(iface->child(i), names);
}

inline QStringList names(QWidget *root)
{
    QStringList found;
    collectNames(QAccessible::queryAccessibleInterface(root), found);
    return found;
}

} // namespace AccessibleControls
