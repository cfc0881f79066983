#include "pages/primary/member/member_controller.h"

#include "api/network_tool.h"
#include "common/feedback.h"
#include "model/record_list.h"
#include "pages/secondary/navigation/navigation_controller.h"
#include "tools/storage_keys.h"

namespace {

// A paged list reply: the rows of the page and the full row count.
bool takePage(const std::optional<BaseEntity> &reply, Json &rows, qint64 &total)
{
    const Json *list = successList(reply);
    if (!list)
        return false;
    total = reply->total.value_or(0);
    rows = *list;
    return true;
}

// Whether the service took a command. Its refusal is shown as an error; an
// exchange that failed shows nothing.
bool accepted(const std::optional<BaseEntity> &reply)
{
    if (!reply)
        return false;
    if (!reply->isSuccess()) {
        Feedback::error(reply->message());
        return false;
    }
    return true;
}

// Gives `field` the value; whether it changed (and so is to be announced).
template<class T> bool change(T &field, const T &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

const QString kCreateCardType = QStringLiteral("createCardType");
const QString kEditCardType = QStringLiteral("editCardType");

} // namespace

MemberController::MemberController()
{
    connect(&cardTypePager, &PageBarController::pageRequested, this, &MemberController::showCardTypePage);
}

void MemberController::onInit()
{
    m_orgId = StorageKeys::orgId.value();
    // The price is the quantity times the unit price, whichever of the two
    // changes; typed by hand it stands until the next change of either.
    connect(&initialQuantityInput, &TextController::textChanged, this,
        [this](const QString &quantity) { priceFactorChanged(quantity, unitPriceInput.text()); });
    connect(&unitPriceInput, &TextController::textChanged, this,
        [this](const QString &unitPrice) { priceFactorChanged(unitPrice, initialQuantityInput.text()); });
}

void MemberController::clearAccountState()
{
    setTabIndex(CustomersTab);
    setDrawerOpen(false);
    setDrawerIndex(0);
    m_orgId.clear();
    m_customerList = Json::array();
    m_customerTotal = 0;
    m_customerPage = 0;
    customerStatusId.clear();
    customerGender.clear();
    customerSearchType.clear();
    customerSearchInput.clear();
    closeCustomerPanel();
    clearAddMemberInput();
    clearIssuingInput();
    m_cardList = Json::array();
    m_cardTotal = 0;
    m_cardPage = 0;
    cardTypeFilterId.clear();
    cardStatusId.clear();
    cardExpireStart.clear();
    cardExpireEnd.clear();
    cardSearchType = QStringLiteral("1");
    cardSearchInput.clear();

    m_cardTypeRows.clear();
    m_cardTypeTotal = 0;
    Q_EMIT cardTypeRowsChanged();
    m_cardTypePage = 0;
    cardTypePager.resetSilently();
    if (change(m_cardTypePagerIndex, 0))
        Q_EMIT cardTypePagerIndexChanged(0);
    m_cardKindLabel.clear();
    m_cardTypeStatusLabel.clear();
    Q_EMIT cardTypeFilterLabelsChanged();
    cardKindFilter.clear();
    cardTypeStatusId.clear();
    cardTypeSearchInput.clear();
    clearCardTypeInput();
    editCardTypeId.clear();
    editCardTypeStatus.clear();
    Q_EMIT changed();
}

void MemberController::refreshOrgId()
{
    // The controller outlives a sign-out: the id is that of the account signed in now.
    m_orgId = StorageKeys::orgId.value();
}

void MemberController::loadData()
{
    refreshOrgId();
    getCustomerListData();
    getCardListData();
    getCardTypeListData();
}

// --- The page.

void MemberController::setTabIndex(int index)
{
    if (change(m_tabIndex, index))
        Q_EMIT tabIndexChanged(index);
}

void MemberController::tapTab(int index)
{
    setTabIndex(index);
    closeCustomerPanel();
    loadData();
}

void MemberController::tapPage()
{
    if (m_tabIndex == CustomersTab)
        closeCustomerPanel();
}

void MemberController::setDrawerOpen(bool open)
{
    if (change(m_drawerOpen, open))
        Q_EMIT drawerChanged();
}

void MemberController::setDrawerIndex(int index)
{
    if (change(m_drawerIndex, index))
        Q_EMIT drawerChanged();
}

void MemberController::openDrawer(int index)
{
    setDrawerIndex(index);
    setDrawerOpen(true);
}

void MemberController::cancelIssuing()
{
    clearIssuingInput();
    setDrawerOpen(false);
}

void MemberController::tapMask()
{
    setDrawerOpen(false);
    clearAddMemberInput();
    clearCardTypeInput();
    clearIssuingInput();
}

// --- Customers tab.

void MemberController::setSelectedCustomerId(int id)
{
    if (change(m_selectedCustomerId, id))
        Q_EMIT customerPanelChanged();
}

void MemberController::setCustomerEditing(bool editing)
{
    if (change(m_customerEditing, editing))
        Q_EMIT customerPanelChanged();
}

void MemberController::closeCustomerPanel()
{
    setSelectedCustomerId(0);
    setCustomerEditing(false);
}

void MemberController::clearAddMemberInput()
{
    // The add-member form's inputs come with drawer 1; until then there is
    // nothing to empty.
}

void MemberController::clearIssuingInput()
{
    // The issue inputs come with drawer 4; until then there is nothing to empty.
}

void MemberController::getCustomerListData()
{
    const FormData query {
        {QStringLiteral("statusId"), customerStatusId},
        {QStringLiteral("gender"), customerGender},
        {QStringLiteral("searchType"), customerSearchType},
        {QStringLiteral("searchWords"), customerSearchInput.text()},
        {QStringLiteral("page"), m_customerPage},
        {QStringLiteral("pageSize"), m_customerPageSize},
    };
    NetworkTool::instance().get(QStringLiteral("/member/get_customer_list"), query, this,
        latest(QStringLiteral("customers"), [this](std::optional<BaseEntity> reply) {
            if (takePage(reply, m_customerList, m_customerTotal))
                Q_EMIT changed();
        }));
}

// --- Member cards tab.

void MemberController::getCardListData()
{
    const FormData query {
        {QStringLiteral("cardTypeId"), cardTypeFilterId},
        {QStringLiteral("statusId"), cardStatusId},
        {QStringLiteral("startTime"), cardExpireStart},
        {QStringLiteral("endTime"), cardExpireEnd},
        {QStringLiteral("searchType"), cardSearchType},
        {QStringLiteral("searchWords"), cardSearchInput.text()},
        {QStringLiteral("page"), m_cardPage},
        {QStringLiteral("pageSize"), m_cardPageSize},
    };
    NetworkTool::instance().get(QStringLiteral("/member/get_customer_card_list"), query, this,
        latest(QStringLiteral("cards"), [this](std::optional<BaseEntity> reply) {
            if (takePage(reply, m_cardList, m_cardTotal))
                Q_EMIT changed();
        }));
}

// --- Card types tab.

void MemberController::getCardTypeListData()
{
    const FormData query {
        {QStringLiteral("cardType"), cardKindFilter},
        {QStringLiteral("status"), cardTypeStatusId},
        {QStringLiteral("cardTypeName"), cardTypeSearchInput.text()},
        {QStringLiteral("page"), m_cardTypePage},
        {QStringLiteral("pageSize"), m_cardTypePageSize},
    };
    NetworkTool::instance().get(QStringLiteral("/member/get_card_type_list"), query, this,
        latest(QStringLiteral("cardTypes"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            m_cardTypeTotal = reply->total.value_or(0);
            m_cardTypeRows = listFromJson<CardTypeModel>(*list);
            Q_EMIT cardTypeRowsChanged();
            Q_EMIT changed();
        }));
}

void MemberController::showCardTypePage(int page)
{
    m_cardTypePage = page;
    if (change(m_cardTypePagerIndex, page))
        Q_EMIT cardTypePagerIndexChanged(page);
    getCardTypeListData();
}

void MemberController::chooseCardKind(const QString &label)
{
    const std::optional<QString> kind = choiceValue(cardKindChoices(), label);
    if (!kind)
        return;
    m_cardKindLabel = label;
    Q_EMIT cardTypeFilterLabelsChanged();
    cardKindFilter = *kind;
    m_cardTypePage = 0;
    cardTypePager.setPage(0);
}

void MemberController::chooseCardTypeStatus(const QString &label)
{
    const std::optional<QString> status = choiceValue(cardTypeStatusChoices(), label);
    if (!status)
        return;
    m_cardTypeStatusLabel = label;
    Q_EMIT cardTypeFilterLabelsChanged();
    cardTypeStatusId = *status;
    m_cardTypePage = 0;
    cardTypePager.setPage(0);
}

void MemberController::searchCardTypes()
{
    getCardTypeListData();
}

void MemberController::changeCardTypeStatus(const CardTypeModel &row)
{
    const QString id = row.id;
    const QString status = toggledCardTypeStatus(row.status);
    // One change of a card type at a time: a second flip before the answer
    // would ask for the same status again.
    const QString kind = QStringLiteral("cardTypeStatus/") + id;
    auto handler = command(kind, [this, id, status](std::optional<BaseEntity> reply) {
        if (!accepted(reply))
            return;
        Feedback::success(reply->message());
        // The status asked for, not a flip of what the row shows now: a
        // reload answered meanwhile may show it already.
        for (qsizetype i = 0; i < m_cardTypeRows.size(); ++i) {
            if (m_cardTypeRows.at(i).id == id) {
                m_cardTypeRows[i].status = status;
                Q_EMIT cardTypeRowChanged(int(i));
            }
        }
    });
    if (!handler)
        return;
    const FormData body {{QStringLiteral("cardTypeId"), id}, {QStringLiteral("status"), status}};
    NetworkTool::instance().post(QStringLiteral("/member/edit_card_type_status"), body, this, std::move(*handler));
}

// --- The card-type form.

void MemberController::setCardTypeKind(int kind)
{
    if (change(m_cardTypeKind, kind))
        Q_EMIT cardTypeKindChanged(kind);
}

void MemberController::priceFactorChanged(const QString &changed, const QString &other)
{
    if (const std::optional<QString> price = listenedPrice(changed, other))
        priceInput.setText(*price);
}

CardTypeForm MemberController::cardTypeForm() const
{
    CardTypeForm form;
    form.kind = m_cardTypeKind;
    form.name = cardTypeNameInput.text();
    form.quantity = initialQuantityInput.text();
    form.unitPrice = unitPriceInput.text();
    form.price = priceInput.text();
    form.validityDays = validityDaysInput.text();
    form.sort = sortInput.text();
    form.description = cardTypeDescInput.text();
    return form;
}

void MemberController::openCardTypeEdit(const CardTypeModel &row)
{
    // In this order: the quantity and the unit price set off the price
    // listeners, and the stored value, set last, is what the form shows.
    cardTypeNameInput.setText(row.cardTypeName.value_or(QString()));
    setCardTypeKind(row.type.toInt());
    initialQuantityInput.setText(row.initialQuantity);
    unitPriceInput.setText(row.price);
    priceInput.setText(row.value);
    validityDaysInput.setText(row.validityDate);
    sortInput.setText(row.sort);
    cardTypeDescInput.setText(row.desc);
    editCardTypeId = row.id;
    editCardTypeStatus = row.status;
    openDrawer(EditCardTypeDrawer);
}

void MemberController::clearCardTypeInput()
{
    cardTypeNameInput.clear();
    initialQuantityInput.clear();
    unitPriceInput.clear();
    priceInput.clear();
    validityDaysInput.clear();
    sortInput.clear();
    cardTypeDescInput.clear();
    setCardTypeKind(1);
}

void MemberController::cancelCardTypeForm()
{
    clearCardTypeInput();
    setDrawerOpen(false);
}

void MemberController::refreshShellCardTypes()
{
    if (auto *shell = ControllerRegistry::find<NavigationController>())
        shell->getAllCardTypeList();
}

void MemberController::addNewCardType()
{
    const CardTypeForm form = cardTypeForm();
    if (const std::optional<QString> warning = cardTypeFormWarning(form)) {
        Feedback::warning(*warning);
        return;
    }
    auto handler = command(kCreateCardType, [this](std::optional<BaseEntity> reply) {
        if (!accepted(reply))
            return;
        setDrawerOpen(false);
        clearCardTypeInput();
        Feedback::success(reply->message());
        getCardTypeListData();
        refreshShellCardTypes();
    });
    if (!handler)
        return;
    // Read now, not once per run: another organisation may have signed in since.
    refreshOrgId();
    NetworkTool::instance().post(
        QStringLiteral("/member/create_card_type"), createCardTypeBody(m_orgId, form), this, std::move(*handler));
}

void MemberController::editCardTypeBtnDidClick()
{
    const CardTypeForm form = cardTypeForm();
    if (const std::optional<QString> warning = cardTypeFormWarning(form)) {
        Feedback::warning(*warning);
        return;
    }
    auto handler = command(kEditCardType, [this](std::optional<BaseEntity> reply) {
        if (!accepted(reply))
            return;
        setDrawerOpen(false);
        Feedback::success(reply->message());
        refreshShellCardTypes();
        getCardTypeListData();
    });
    if (!handler)
        return;
    refreshOrgId();
    NetworkTool::instance().post(QStringLiteral("/member/edit_card_type"),
        editCardTypeBody(editCardTypeId, m_orgId, form, editCardTypeStatus), this, std::move(*handler));
}
