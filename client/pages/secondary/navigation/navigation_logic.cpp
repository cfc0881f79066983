/*
 * Turns the section table in forEach into plain lists and routes actions for one module to its
 * section controller. all copies each section's label and key, and forRole and modulesForRole
 * filter that list by a comma-separated role string. loadSection, markShown and showTab use the
 * section's controller type to look it up in the ControllerRegistry, and loadSection and showTab
 * act only when that controller is registered.
 */
#include "pages/secondary/navigation/navigation_logic.h"

#include <QStringList>

namespace NavigationSections {

QList<NavigationSection> all()
{
    QList<NavigationSection> sections;
    forEach([&sections](const auto &section) {
        sections.append({section.module, section.label.toString(), section.key.toString()});
    });
    return sections;
}

QList<NavigationSection> forRole(const QString &roleId)
{
    // No trimming: the service writes the role string without blanks, and a
    // part with a blank in it is not a module number.
    const QStringList parts = roleId.split(QLatin1Char(','));
    QList<NavigationSection> shown;
    for (const NavigationSection &section : all()) {
        // Module numbers are compared as text with whole parts, so "3,6" shows members and
        // settings while "36" shows nothing. Pane order is kept, and a number repeated in the role
        // string still adds its section once.
        if (parts.contains(QString::number(section.module)))
            shown.append(section);
    }
    return shown;
}

QList<int> modulesForRole(const QString &roleId)
{
    QList<int> modules;
    for (const NavigationSection &section : forRole(roleId))
        modules.append(section.module);
    return modules;
}

void loadSection(int module)
{
    withModule(module, [](const auto &section) {
        using Controller = typename std::decay_t<decltype(section)>::Controller;
        if (Controller *controller = ControllerRegistry::find<Controller>())
            controller->loadData();
    });
}

void markShown(const QList<int> &modules)
{
    std::unordered_set<std::type_index> shown;
    forEach([&modules, &shown](const auto &section) {
        using Controller = typename std::decay_t<decltype(section)>::Controller;
        // Module numbers outside the table add nothing; an empty list hands the registry an empty
        // set.
        if (modules.contains(section.module))
            shown.insert(std::type_index(typeid(Controller)));
    });
    ControllerRegistry::setShownSections(std::move(shown));
}

void showTab(int module, int tab, std::optional<int> segment)
{
    withModule(module, [tab, segment](const auto &section) {
        using Controller = typename std::decay_t<decltype(section)>::Controller;
        Controller *controller = ControllerRegistry::find<Controller>();
        if (!controller)
            return;
        // Decided at compile time: a controller without setTabIndex has the call left out, so a
        // tab request for it does nothing.
        if constexpr (requires { controller->setTabIndex(tab); })
            controller->setTabIndex(tab);
        if constexpr (requires { controller->setVenueSegmentIndex(0); }) {
            if (segment)
                controller->setVenueSegmentIndex(*segment);
        }
    });
}

} // namespace NavigationSections
