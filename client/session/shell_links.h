#pragma once

#include <QString>

#include <optional>

// What a section asks of the navigation shell without knowing it: to show
// another section, or to show the signed-in employee's new name or avatar in
// the app bar. The shell's controller installs itself; until then (and in
// tests without a shell) a silent one stands in.
class ShellLinks {
public:
    virtual ~ShellLinks() = default;

    // Selects the section of `module` when the role shows it; loads nothing.
    virtual void selectModule(int module) = 0;
    // Selects the section of `module` when the role shows it and shows that
    // page's tab `tab` (and, for the settings, its venue segment `segment`);
    // loads nothing.
    virtual void openSection(int module, std::optional<int> tab, std::optional<int> segment) = 0;
    // The signed-in employee's own record was saved with a new name, or a new
    // avatar (the name of an application image).
    virtual void showOwnName(const QString &name) = 0;
    virtual void showOwnAvatar(const QString &icon) = 0;

    // Never null.
    static ShellLinks &current();
    // Not owned; nullptr goes back to the silent one.
    static void install(ShellLinks *links);
};
