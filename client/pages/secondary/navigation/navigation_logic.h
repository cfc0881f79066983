#pragma once

#include <QList>
#include <QString>

// The six sections of the shell, by module number of the role string.
struct NavigationSection {
    int module;
    QString label;
    // Names the pane images "assets/images/<key>.png" and "<key>_sel.png".
    QString key;
};

namespace NavigationSections {

// Every section the client knows, in pane order (modules 1 to 6).
const QList<NavigationSection> &all();

// The sections that a stored "role_id" shows, in pane order. The text is split
// at every "," and a part counts only when it is exactly one of "1" to "6":
// "3, 6" shows members alone, since " 6" names no module.
QList<NavigationSection> forRole(const QString &roleId);
QList<int> modulesForRole(const QString &roleId);

// A stored value read as a text: a text as it is, a number in its text form,
// anything else (nothing stored included) as "". The sign-in stores the
// service's values as they came.
QString storedText(const QString &key);

// Starts the reload of one section: the registered controller of that module
// gets loadData(); a section whose controller is not registered is skipped.
void loadSection(int module);

} // namespace NavigationSections
