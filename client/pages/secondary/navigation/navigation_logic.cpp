#include "pages/secondary/navigation/navigation_logic.h"

#include "common/controller_registry.h"
#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/finance/finance_controller.h"
#include "pages/primary/home/home_controller.h"
#include "pages/primary/member/member_controller.h"
#include "pages/primary/setting/setting_controller.h"
#include "pages/primary/statement/statement_controller.h"

#include "tools/storage_utils.h"

#include <QJsonValue>
#include <QStringList>

namespace NavigationSections {

const QList<NavigationSection> &all()
{
    static const QList<NavigationSection> sections {
        {1, QStringLiteral("首页"), QStringLiteral("home")},
        {2, QStringLiteral("订场"), QStringLiteral("booking")},
        {3, QStringLiteral("会员"), QStringLiteral("member")},
        {4, QStringLiteral("报表"), QStringLiteral("statement")},
        {5, QStringLiteral("财务"), QStringLiteral("finance")},
        {6, QStringLiteral("设置"), QStringLiteral("setting")},
    };
    return sections;
}

QList<NavigationSection> forRole(const QString &roleId)
{
    // No trimming: the service writes the role string without blanks, and a
    // part with a blank in it is not a module number.
    const QStringList parts = roleId.split(QLatin1Char(','));
    QList<NavigationSection> shown;
    for (const NavigationSection &section : all()) {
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

QString storedText(const QString &key)
{
    const QJsonValue value = StorageUtils::getData(key);
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    return QString();
}

namespace {
template<class T> void loadIfRegistered()
{
    if (T *controller = ControllerRegistry::find<T>())
        controller->loadData();
}
} // namespace

void loadSection(int module)
{
    switch (module) {
    case 1:
        loadIfRegistered<HomeController>();
        break;
    case 2:
        loadIfRegistered<BookingController>();
        break;
    case 3:
        loadIfRegistered<MemberController>();
        break;
    case 4:
        loadIfRegistered<StatementController>();
        break;
    case 5:
        loadIfRegistered<FinanceController>();
        break;
    case 6:
        loadIfRegistered<SettingController>();
        break;
    default:
        break;
    }
}

} // namespace NavigationSections
