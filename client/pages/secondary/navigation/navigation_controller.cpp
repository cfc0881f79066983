#include "pages/secondary/navigation/navigation_controller.h"

#include "common/feedback.h"
#include "pages/secondary/navigation/navigation_logic.h"
#include "session/venue_catalogue.h"
#include "tools/storage_keys.h"

NavigationController::NavigationController()
{
    keepForAccount(m_state);
    VenueCatalogue &catalogue = VenueCatalogue::instance();
    connect(&catalogue, &VenueCatalogue::enabledCardTypesChanged, this, &NavigationController::cardTypeListChanged);
    connect(&catalogue, &VenueCatalogue::availablePaymentMethodsChanged, this,
        &NavigationController::paymentTypeListChanged);
    // A saved profile renames the organisation in the app bar at once.
    connect(&catalogue, &VenueCatalogue::changed, this, [this](const VenueChange &change) {
        if (change.kind == VenueChange::Kind::OrganisationEdited)
            setOrgName(change.organisationName);
    });
}

NavigationController::~NavigationController()
{
    if (&ShellLinks::current() == this)
        ShellLinks::install(nullptr);
}

const QList<CardTypeModel> &NavigationController::cardTypeList() const
{
    return VenueCatalogue::instance().enabledCardTypes();
}

const QList<PaymentPatternModel> &NavigationController::paymentTypeList() const
{
    return VenueCatalogue::instance().availablePaymentMethods();
}

void NavigationController::setOrgName(const QString &name)
{
    if (change(m_state.orgName, name))
        Q_EMIT orgNameChanged();
}

void NavigationController::setSelectedIndex(int index)
{
    if (change(m_state.selectedIndex, index))
        Q_EMIT selectedIndexChanged();
}

void NavigationController::setUserName(const QString &name)
{
    if (change(m_state.userName, name))
        Q_EMIT userNameChanged();
}

void NavigationController::setUserIcon(const QString &icon)
{
    if (change(m_state.userIcon, icon))
        Q_EMIT userIconChanged();
}

void NavigationController::setModuleList(const QList<int> &modules)
{
    m_state.sectionsCurrent = true;
    NavigationSections::markShown(modules);
    if (change(m_state.moduleList, modules))
        Q_EMIT moduleListChanged();
    if (m_state.sectionLoadPending) {
        m_state.sectionLoadPending = false;
        loadSections();
    }
}

void NavigationController::onInit()
{
    // Only the registered controller speaks for the shell.
    ShellLinks::install(this);
    // The full load reloads both caches itself.
    loadData();
}

void NavigationController::loadData()
{
    setOrgName(StorageKeys::orgName.value());
    setUserIcon(StorageKeys::userIcon.value());
    setUserName(StorageKeys::userName.value());
    // Every full load follows a sign-in (or a start signed in already): the
    // payment methods on offer are the new account's or none, also when
    // their reload fails.
    VenueCatalogue::instance().clearAvailablePaymentMethods();
    fresh();

    if (m_state.sectionsCurrent)
        loadSections();
    else
        m_state.sectionLoadPending = true;
}

void NavigationController::loadSections()
{
    for (int module : m_state.moduleList)
        NavigationSections::loadSection(module);
}

void NavigationController::fresh()
{
    getAllCardTypeList();
    getAllPaymentTypeList();
}

void NavigationController::getAllCardTypeList()
{
    // The shell's cache is emptied while it is asked for again.
    VenueCatalogue::instance().clearEnabledCardTypes();
    VenueCatalogue::instance().loadEnabledCardTypes();
}

void NavigationController::getAllPaymentTypeList()
{
    VenueCatalogue::instance().loadAvailablePaymentMethods();
}

void NavigationController::selectModule(int module)
{
    const qsizetype position = m_state.moduleList.indexOf(module);
    if (position >= 0)
        setSelectedIndex(int(position));
}

void NavigationController::openSection(int module, std::optional<int> tab, std::optional<int> segment)
{
    // A section the role does not show has no page to show.
    if (!m_state.moduleList.contains(module))
        return;
    selectModule(module);
    if (tab)
        NavigationSections::showTab(module, *tab, segment);
}

void NavigationController::selectSection(int position)
{
    if (position < 0 || position >= m_state.moduleList.size())
        return;
    setSelectedIndex(position);
    NavigationSections::loadSection(m_state.moduleList.at(position));
}

void NavigationController::signOut()
{
    StorageKeys::loginStatus.set(false);
    // The signed-out session's credential is not kept, nor sent along with
    // the next sign-in.
    StorageKeys::token.remove();
    setSelectedIndex(0);
    ControllerRegistry::clearAccountState();
    Feedback::current().go(QStringLiteral("/login"));
}
