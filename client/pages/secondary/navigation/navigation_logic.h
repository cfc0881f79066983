#pragma once

#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/finance/finance_controller.h"
#include "pages/primary/home/home_controller.h"
#include "pages/primary/member/member_controller.h"
#include "pages/primary/setting/setting_controller.h"
#include "pages/primary/statement/statement_controller.h"
#include "session/controller_registry.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <type_traits>

// The pages are widgets: only the shell's view builds them, so the core knows
// them by name alone.
class HomeIndexPage;
class BookingIndexPage;
class MemberIndexPage;
class StatementIndexPage;
class FinanceIndexPage;
class SettingIndexPage;

namespace NavigationSections {

// One section of the shell: its module number in the role string, its label,
// the key that names its two pane images ("assets/images/<key>.png" and
// "<key>_sel.png"), the controller that holds its state and the page that
// shows it.
template<class ControllerType, class PageType> struct Section {
    using Controller = ControllerType;
    using Page = PageType;

    int module;
    QStringView label;
    QStringView key;
    // The shell registers the controller as it builds its list (the home
    // dashboard); every other page registers its own.
    bool registeredByShell = false;
};

// Every section the client knows, in pane order: the one table that adding a
// section extends. `visit` is called once per section with its Section<>.
template<class Visitor> void forEach(Visitor &&visit)
{
    visit(Section<HomeController, HomeIndexPage> {1, u"首页", u"home", true});
    visit(Section<BookingController, BookingIndexPage> {2, u"订场", u"booking"});
    visit(Section<MemberController, MemberIndexPage> {3, u"会员", u"member"});
    visit(Section<StatementController, StatementIndexPage> {4, u"报表", u"statement"});
    visit(Section<FinanceController, FinanceIndexPage> {5, u"财务", u"finance"});
    visit(Section<SettingController, SettingIndexPage> {6, u"设置", u"setting"});
}

// Runs `visit` on the section of `module`, if there is one.
template<class Visitor> void withModule(int module, Visitor &&visit)
{
    forEach([module, &visit](const auto &section) {
        if (section.module == module)
            visit(section);
    });
}

// A section's label and image key, without its types.
struct NavigationSection {
    int module;
    QString label;
    QString key;
};

// Every section, in pane order (modules 1 to 6).
QList<NavigationSection> all();

// The sections that a stored "role_id" shows, in pane order. The text is split
// at every "," and a part counts only when it is exactly a module number:
// "3, 6" shows members alone, since " 6" names no module.
QList<NavigationSection> forRole(const QString &roleId);
QList<int> modulesForRole(const QString &roleId);

// Starts the reload of one section: the registered controller of that module
// gets loadData(); a section whose controller is not registered is skipped.
void loadSection(int module);

// Tells the registry which section controllers belong to `modules`, the
// sections the shell shows now.
void markShown(const QList<int> &modules);

// Shows tab `tab` of the section of `module` (and, for the settings, venue
// segment `segment`) without loading anything; a section without tabs, or
// whose controller is not registered, is left alone.
void showTab(int module, int tab, std::optional<int> segment);

} // namespace NavigationSections

using NavigationSections::NavigationSection;
