#include "pages/secondary/navigation/navigation_controller.h"

#include "api/network_tool.h"
#include "common/feedback.h"
#include "model/record_list.h"
#include "pages/secondary/navigation/navigation_logic.h"
#include "tools/storage_keys.h"

NavigationController::NavigationController()
{
    connect(&m_caches, &ShellCaches::cardTypeListChanged, this, &NavigationController::cardTypeListChanged);
    connect(&m_caches, &ShellCaches::paymentTypeListChanged, this, &NavigationController::paymentTypeListChanged);
}

void NavigationController::setOrgName(const QString &name)
{
    if (name == m_orgName)
        return;
    m_orgName = name;
    Q_EMIT orgNameChanged();
}

void NavigationController::setSelectedIndex(int index)
{
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    Q_EMIT selectedIndexChanged();
}

void NavigationController::setUserName(const QString &name)
{
    if (name == m_userName)
        return;
    m_userName = name;
    Q_EMIT userNameChanged();
}

void NavigationController::setUserIcon(const QString &icon)
{
    if (icon == m_userIcon)
        return;
    m_userIcon = icon;
    Q_EMIT userIconChanged();
}

void NavigationController::setModuleList(const QList<int> &modules)
{
    m_sectionsCurrent = true;
    if (modules != m_moduleList) {
        m_moduleList = modules;
        Q_EMIT moduleListChanged();
    }
    if (m_sectionLoadPending) {
        m_sectionLoadPending = false;
        loadSections();
    }
}

void NavigationController::onInit()
{
    // Only the registered controller's caches are the run's.
    ShellCaches::install(&m_caches);
    // The full load reloads both caches itself.
    loadData();
}

void NavigationController::loadData()
{
    setOrgName(StorageKeys::orgName.value());
    setUserIcon(StorageKeys::userIcon.value());
    setUserName(StorageKeys::userName.value());

    // Every full load follows a sign-in (or a start already signed in), and the
    // account may be another one than before: its caches must not show the
    // previous account's card types and payment methods, also when one of the
    // reloads fails.
    if (!paymentTypeList().isEmpty())
        m_caches.setPaymentTypeList({});
    fresh();

    if (m_sectionsCurrent)
        loadSections();
    else
        m_sectionLoadPending = true;
}

void NavigationController::loadSections()
{
    for (int module : m_moduleList)
        NavigationSections::loadSection(module);
}

void NavigationController::fresh()
{
    getAllCardTypeList();
    getAllPaymentTypeList();
}

void NavigationController::getAllCardTypeList()
{
    if (!cardTypeList().isEmpty())
        m_caches.setCardTypeList({});
    const FormData query {
        {QStringLiteral("cardType"), ""},
        {QStringLiteral("status"), "1"},
        {QStringLiteral("cardTypeName"), ""},
        {QStringLiteral("page"), 0},
        {QStringLiteral("pageSize"), 9999},
    };
    NetworkTool::instance().get(QStringLiteral("/member/get_card_type_list"), query, this,
        latest(QStringLiteral("cardTypes"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list || list->empty())
                return;
            m_caches.setCardTypeList(listFromJson<CardTypeModel>(*list));
        }));
}

void NavigationController::getAllPaymentTypeList()
{
    const FormData query {{QStringLiteral("availableOnly"), "1"}};
    NetworkTool::instance().get(QStringLiteral("/setting/get_payment_pattern"), query, this,
        latest(QStringLiteral("payments"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            m_caches.setPaymentTypeList(listFromJson<PaymentPatternModel>(*list));
        }));
}

void NavigationController::selectModule(int module)
{
    const qsizetype position = m_moduleList.indexOf(module);
    if (position >= 0)
        setSelectedIndex(int(position));
}

void NavigationController::selectSection(int position)
{
    if (position < 0 || position >= m_moduleList.size())
        return;
    setSelectedIndex(position);
    NavigationSections::loadSection(m_moduleList.at(position));
}

void NavigationController::signOut()
{
    StorageKeys::loginStatus.set(false);
    // The signed-out session's credential is not kept, nor sent along with
    // the next sign-in.
    StorageKeys::token.remove();
    m_sectionsCurrent = false;
    setSelectedIndex(0);
    ControllerRegistry::clearAccountState();
    Feedback::current().go(QStringLiteral("/login"));
}

void NavigationController::clearAccountState()
{
    m_sectionLoadPending = false;
    setOrgName(QString());
    setUserName(QStringLiteral("--"));
    setUserIcon(QString());
    if (!m_moduleList.isEmpty()) {
        m_moduleList.clear();
        Q_EMIT moduleListChanged();
    }
    if (!cardTypeList().isEmpty())
        m_caches.setCardTypeList({});
    if (!paymentTypeList().isEmpty())
        m_caches.setPaymentTypeList({});
}
