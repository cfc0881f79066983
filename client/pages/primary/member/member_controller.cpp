#include "pages/primary/member/member_controller.h"

#include "api/network_tool.h"
#include "common/clock.h"
#include "common/feedback.h"
#include "model/record_list.h"
#include "model/record_reader.h"
#include "session/venue_catalogue.h"
#include "tools/storage_keys.h"

namespace {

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
    connect(&customerPager, &PageBarController::pageRequested, this, &MemberController::showCustomerPage);
    connect(&cardTypePager, &PageBarController::pageRequested, this, &MemberController::showCardTypePage);
    connect(&cardPager, &PageBarController::pageRequested, this, &MemberController::showCardPage);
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

    m_customerPage = 0;
    customerPager.resetSilently();
    if (change(m_customerPagerIndex, 0))
        Q_EMIT customerPagerIndexChanged(0);
    m_customerStatusLabel.clear();
    m_customerGenderLabel.clear();
    Q_EMIT customerFilterLabelsChanged();
    customerStatusId.clear();
    customerGender.clear();
    customerSearchType.clear();
    customerSearchInput.clear();
    closeCustomerPanel();
    m_detailCustomer = CustomerModel();
    setCustomerFigures(kNoFigure, kNoFigure, kNoFigure);
    Q_EMIT customerDetailChanged();
    editNameInput.clear();
    editMobileInput.clear();
    editRemarkInput.clear();
    setEditGender(1);
    setEditBirthday(QString());
    setEditAvatarIndex(Avatars::kNone);
    if (change(m_editAvatar, Avatars::kPlaceholder))
        Q_EMIT customerEditChanged();

    clearAddMemberInput();
    setAddBirthday(QString());
    dropAddAvatar();
    clearIssuingInput();
    m_issueCardType = CardTypeModel();
    m_issueCardTypeId.clear();
    m_issuePaymentLabel.clear();
    m_issuePaymentId.clear();
    m_issueCustomerId.clear();
    m_issueRowIndex = 0;
    Q_EMIT issuingChanged();
    // Last of the customers' state: a view refreshing on it finds the rest cleared.
    m_customerList.clear();
    m_customerTotal = 0;
    Q_EMIT customerListChanged();

    clearCardState();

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
            const Json *list = successList(reply);
            if (!list)
                return;
            takeCustomers(listFromJson<CustomerModel>(*list), reply->total.value_or(0));
        }));
}

void MemberController::takeCustomers(QList<CustomerModel> rows, qint64 total)
{
    m_customerTotal = total;
    m_customerList = std::move(rows);
    // Drawer 4 stays with the customer it was opened for, wherever the new
    // page lists it; a position left to another customer would issue the
    // card to the wrong one.
    if (!m_issueCustomerId.isEmpty()) {
        int row = -1;
        for (qsizetype i = 0; i < m_customerList.size(); ++i) {
            if (m_customerList.at(i).id == m_issueCustomerId) {
                row = int(i);
                break;
            }
        }
        setIssueRowIndex(row);
    }
    Q_EMIT customerListChanged();
    Q_EMIT changed();
}

void MemberController::showCustomerPage(int page)
{
    m_customerPage = page;
    if (change(m_customerPagerIndex, page))
        Q_EMIT customerPagerIndexChanged(page);
    getCustomerListData();
}

void MemberController::chooseCustomerStatus(const QString &label)
{
    const std::optional<QString> status = choiceValue(customerStatusChoices(), label);
    if (!status)
        return;
    m_customerStatusLabel = label;
    Q_EMIT customerFilterLabelsChanged();
    customerStatusId = *status;
    m_customerPage = 0;
    customerPager.setPage(0);
}

void MemberController::chooseCustomerGender(const QString &label)
{
    const std::optional<QString> gender = choiceValue(customerGenderChoices(), label);
    if (!gender)
        return;
    m_customerGenderLabel = label;
    Q_EMIT customerFilterLabelsChanged();
    customerGender = *gender;
    m_customerPage = 0;
    customerPager.setPage(0);
}

void MemberController::searchCustomers(const QString &condition)
{
    customerSearchType = condition;
    getCustomerListData();
}

void MemberController::fillCustomerEdit(const CustomerModel &customer)
{
    setEditGender(customer.gender.toInt());
    setEditBirthday(customer.month + QLatin1Char('-') + customer.day);
    editNameInput.setText(customer.realname);
    editMobileInput.setText(customer.mobile);
    editRemarkInput.setText(customer.remark);
}

void MemberController::setCustomerFigures(const QString &pay, const QString &bookings, const QString &cards)
{
    m_customerPayTotal = pay;
    m_customerBookingCount = bookings;
    m_customerCardCount = cards;
}

void MemberController::openCustomer(const CustomerModel &row)
{
    setEditAvatarIndex(Avatars::markFor(row.icon, m_editAvatarIndex));
    if (change(m_editAvatar, Avatars::kPlaceholder))
        Q_EMIT customerEditChanged();
    m_detailCustomer = row;
    // Until the details come, the panel and its edit form are the row's own:
    // should they never come, "确定" must not write the customer shown before
    // over this one.
    setCustomerFigures(kNoFigure, kNoFigure, kNoFigure);
    fillCustomerEdit(row);
    Q_EMIT customerDetailChanged();
    setSelectedCustomerId(row.id.toInt());
    getCustomerInfoDetail(row.id);
    setCustomerEditing(false);
}

void MemberController::getCustomerInfoDetail(const QString &customerId, std::function<void()> done)
{
    const FormData query {{QStringLiteral("customerId"), customerId}};
    NetworkTool::instance().get(QStringLiteral("/member/get_customer_info"), query, this,
        latest(QStringLiteral("customerDetail"), [this, done](std::optional<BaseEntity> reply) {
            if (const Json *info = successObject(reply)) {
                RecordReader figures(*info);
                const QString pay = figures.money("pay");
                const QString bookings = figures.text("bookingNum");
                const QString cards = figures.text("cardNum");
                const std::optional<JsonView> row = figures.find("customer");
                std::optional<CustomerModel> customer = row ? CustomerModel::fromJson(*row) : std::nullopt;
                // Taken whole or not at all, as any other reply.
                if (figures.ok() && customer) {
                    setCustomerFigures(pay, bookings, cards);
                    m_detailCustomer = std::move(*customer);
                    fillCustomerEdit(m_detailCustomer);
                    Q_EMIT customerDetailChanged();
                }
            }
            if (done)
                done();
        }));
}

void MemberController::setEditGender(int gender)
{
    if (change(m_editGender, gender))
        Q_EMIT customerEditChanged();
}

void MemberController::setEditBirthday(const QString &birthday)
{
    if (change(m_editBirthday, birthday))
        Q_EMIT customerEditChanged();
}

void MemberController::setEditAvatarIndex(int index)
{
    if (change(m_editAvatarIndex, index))
        Q_EMIT customerEditChanged();
}

void MemberController::confirmEditAvatar()
{
    if (m_editAvatarIndex == Avatars::kNone)
        return;
    if (change(m_editAvatar, Avatars::imageName(m_editAvatarIndex)))
        Q_EMIT customerEditChanged();
}

CustomerEditForm MemberController::customerEditForm() const
{
    CustomerEditForm form;
    form.customerId = m_detailCustomer.id;
    form.listedIcon = m_detailCustomer.icon;
    form.avatar = m_editAvatar;
    form.name = editNameInput.text();
    form.mobile = editMobileInput.text();
    form.gender = m_editGender;
    form.birthday = m_editBirthday;
    form.remark = editRemarkInput.text();
    return form;
}

void MemberController::editCustomerInfo()
{
    const CustomerEditForm form = customerEditForm();
    if (const std::optional<QString> warning = editCustomerWarning(form)) {
        Feedback::warning(*warning);
        return;
    }
    auto handler = command(QStringLiteral("editCustomer"), [this](std::optional<BaseEntity> reply) {
        if (!accepted(reply))
            return;
        Feedback::success(reply->message());
        closeCustomerPanel();
        getCustomerListData();
        getCardListData();
    });
    if (!handler)
        return;
    NetworkTool::instance().post(
        QStringLiteral("/member/edit_customer_info"), editCustomerBody(form), this, std::move(*handler));
}

void MemberController::deleteCustomer(const QString &id)
{
    auto handler = command(QStringLiteral("deleteCustomer/") + id, [this](std::optional<BaseEntity> reply) {
        if (!accepted(reply))
            return;
        getCustomerListData();
        Feedback::success(reply->message());
    });
    if (!handler)
        return;
    NetworkTool::instance().post(
        QStringLiteral("/member/delete_customer"), {{QStringLiteral("id"), id}}, this, std::move(*handler));
}

// --- New members and card issuing.

void MemberController::openAddMember()
{
    openDrawer(AddMemberDrawer);
    if (change(m_issuePaymentLabel, QString()))
        Q_EMIT issuingChanged();
    addNameInput.clear();
    addMobileInput.clear();
    setAddGender(1);
    setAddBirthday(QString());
    addRemarkInput.clear();
    if (change(m_issueCardTypeLabel, QString()))
        Q_EMIT issuingChanged();
    issueCardNumberInput.clear();
    issueFeeInput.clear();
    setOpenCardFlag(1);
    dropAddAvatar();
}

void MemberController::setAddGender(int gender)
{
    if (change(m_addGender, gender))
        Q_EMIT addMemberChanged();
}

void MemberController::setAddBirthday(const QString &birthday)
{
    if (change(m_addBirthday, birthday))
        Q_EMIT addMemberChanged();
}

void MemberController::setAddAvatarIndex(int index)
{
    if (change(m_addAvatarIndex, index))
        Q_EMIT addMemberChanged();
}

void MemberController::confirmAddAvatar()
{
    if (m_addAvatarIndex == Avatars::kNone)
        return;
    if (change(m_addAvatar, Avatars::imageName(m_addAvatarIndex)))
        Q_EMIT addMemberChanged();
}

void MemberController::dropAddAvatar()
{
    const bool avatarChanged = change(m_addAvatar, QString());
    const bool markChanged = change(m_addAvatarIndex, int(Avatars::kNone));
    if (avatarChanged || markChanged)
        Q_EMIT addMemberChanged();
}

void MemberController::setOpenCardFlag(int flag)
{
    if (change(m_openCardFlag, flag))
        Q_EMIT addMemberChanged();
}

AddMemberForm MemberController::addMemberForm() const
{
    AddMemberForm form;
    form.name = addNameInput.text();
    form.mobile = addMobileInput.text();
    form.gender = m_addGender;
    form.birthday = m_addBirthday;
    form.remark = addRemarkInput.text();
    form.avatarIndex = m_addAvatarIndex;
    form.avatar = m_addAvatar;
    form.openCardFlag = m_openCardFlag;
    return form;
}

void MemberController::createCustomer()
{
    const AddMemberForm form = addMemberForm();
    const IssueCardBlock card = issueCardBlock();
    if (const std::optional<QString> warning = addMemberWarning(form, card)) {
        Feedback::warning(*warning);
        return;
    }
    auto handler = command(QStringLiteral("createMember"), [this](std::optional<BaseEntity> reply) {
        if (!accepted(reply))
            return;
        setDrawerOpen(false);
        clearAddMemberInput();
        getCustomerListData();
        Feedback::success(reply->message());
    });
    if (!handler)
        return;
    NetworkTool::instance().post(
        QStringLiteral("/member/create_member"), createMemberBody(form, card), this, std::move(*handler));
}

void MemberController::chooseIssueCardType(const CardTypeModel &type)
{
    m_issueCardTypeLabel = type.cardTypeName.value_or(QString());
    m_issueCardTypeId = type.id;
    issueFeeInput.setText(type.value);
    m_issueCardType = type;
    Q_EMIT issuingChanged();
}

void MemberController::chooseIssuePayment(const QString &name, const QString &id)
{
    m_issuePaymentLabel = name;
    m_issuePaymentId = id;
    Q_EMIT issuingChanged();
}

void MemberController::generateCardNumber()
{
    issueCardNumberInput.setText(generatedCardNumber(StorageKeys::orgId.value(), Clock::now()));
}

IssueCardBlock MemberController::issueCardBlock() const
{
    IssueCardBlock card;
    card.cardType = m_issueCardType;
    card.cardTypeLabel = m_issueCardTypeLabel;
    card.cardTypeId = m_issueCardTypeId;
    card.cardNumber = issueCardNumberInput.text();
    card.fee = issueFeeInput.text();
    card.paymentLabel = m_issuePaymentLabel;
    card.paymentId = m_issuePaymentId;
    return card;
}

void MemberController::setIssueRowIndex(int row)
{
    if (change(m_issueRowIndex, row))
        Q_EMIT issuingChanged();
}

void MemberController::openIssuing(int row)
{
    m_issueCustomerId = row >= 0 && row < m_customerList.size() ? m_customerList.at(row).id : QString();
    openDrawer(IssueCardDrawer);
    setIssueRowIndex(row);
}

std::optional<CustomerModel> MemberController::issueCustomer() const
{
    if (m_issueRowIndex < 0 || m_issueRowIndex >= m_customerList.size())
        return std::nullopt;
    return m_customerList.at(m_issueRowIndex);
}

void MemberController::openCardBtnDidClick()
{
    const std::optional<CustomerModel> customer = issueCustomer();
    if (!customer) {
        // The list no longer holds the customer (reloaded meanwhile): there
        // is nobody to issue the card to.
        Feedback::warning(QStringLiteral("请重新选择客户"));
        return;
    }
    auto handler = command(QStringLiteral("openCard"), [this](std::optional<BaseEntity> reply) {
        if (!accepted(reply))
            return;
        setDrawerOpen(false);
        clearIssuingInput();
        getCustomerListData();
        Feedback::success(reply->message());
    });
    if (!handler)
        return;
    NetworkTool::instance().post(QStringLiteral("/member/open_card"),
        openCardBody(issueCardBlock(), customer->id, issueRemarkInput.text()), this, std::move(*handler));
}

void MemberController::clearAddMemberInput()
{
    addNameInput.clear();
    addMobileInput.clear();
    addRemarkInput.clear();
    setAddGender(1);
    setOpenCardFlag(1);
}

void MemberController::clearIssuingInput()
{
    if (change(m_issueCardTypeLabel, QString()))
        Q_EMIT issuingChanged();
    issueCardNumberInput.clear();
    issueFeeInput.clear();
    issueRemarkInput.clear();
}

// --- Member cards tab.

void MemberController::clearCardState()
{
    m_cardPage = 0;
    cardPager.resetSilently();
    if (change(m_cardPagerIndex, 0))
        Q_EMIT cardPagerIndexChanged(0);
    m_cardTypeFilterLabel.clear();
    m_cardStatusLabel.clear();
    cardTypeFilterId.clear();
    cardStatusId.clear();
    m_cardExpireStart.clear();
    m_cardExpireEnd.clear();
    Q_EMIT cardFilterLabelsChanged();
    cardSearchType = QStringLiteral("1");
    cardSearchInput.clear();
    m_selectedCard = CardModel();
    Q_EMIT selectedCardChanged();
    clearRechargeInput();
    m_rechargePaymentId.clear();
    clearExtendInput();
    clearReturnInput();
    clearAccountChangeInput();
    m_cardList.clear();
    m_cardTotal = 0;
    Q_EMIT cardListChanged();
}

void MemberController::getCardListData()
{
    const FormData query {
        {QStringLiteral("cardTypeId"), cardTypeFilterId},
        {QStringLiteral("statusId"), cardStatusId},
        {QStringLiteral("startTime"), m_cardExpireStart},
        {QStringLiteral("endTime"), m_cardExpireEnd},
        {QStringLiteral("searchType"), cardSearchType},
        {QStringLiteral("searchWords"), cardSearchInput.text()},
        {QStringLiteral("page"), m_cardPage},
        {QStringLiteral("pageSize"), m_cardPageSize},
    };
    NetworkTool::instance().get(QStringLiteral("/member/get_customer_card_list"), query, this,
        latest(QStringLiteral("cards"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            m_cardTotal = reply->total.value_or(0);
            m_cardList = listFromJson<CardModel>(*list);
            Q_EMIT cardListChanged();
            Q_EMIT changed();
        }));
}

void MemberController::showCardPage(int page)
{
    m_cardPage = page;
    if (change(m_cardPagerIndex, page))
        Q_EMIT cardPagerIndexChanged(page);
    getCardListData();
}

void MemberController::chooseCardTypeFilter(const QString &label, const QString &id)
{
    m_cardTypeFilterLabel = label;
    Q_EMIT cardFilterLabelsChanged();
    cardTypeFilterId = id;
    m_cardPage = 0;
    cardPager.setPage(0);
}

void MemberController::chooseCardStatus(const QString &label)
{
    const std::optional<QString> status = choiceValue(cardStatusChoices(), label);
    if (!status)
        return;
    m_cardStatusLabel = label;
    Q_EMIT cardFilterLabelsChanged();
    cardStatusId = *status;
    m_cardPage = 0;
    cardPager.setPage(0);
}

void MemberController::setCardExpireRange(const QString &start, const QString &end)
{
    m_cardExpireStart = start;
    m_cardExpireEnd = end;
    Q_EMIT cardFilterLabelsChanged();
    getCardListData();
}

void MemberController::searchCards(const QString &condition)
{
    cardSearchType = condition;
    getCardListData();
}

QString MemberController::cardStatusText(const CardModel &card) const
{
    return CardTexts::statusText(m_cardStatusLabel, card, Clock::now());
}

void MemberController::openCardDetails(const CardModel &card)
{
    setEditAvatarIndex(Avatars::markFor(card.icon, m_editAvatarIndex));
    if (change(m_editAvatar, Avatars::kPlaceholder))
        Q_EMIT customerEditChanged();
    m_selectedCard = card;
    Q_EMIT selectedCardChanged();
    // Nothing of the customer shown before may stand beside this card: should
    // the holder's details not come, the drawer shows no one rather than
    // someone else, and its edit cannot save over another customer.
    m_detailCustomer = CustomerModel();
    setCustomerFigures(kNoFigure, kNoFigure, kNoFigure);
    editNameInput.clear();
    editMobileInput.clear();
    editRemarkInput.clear();
    setEditGender(1);
    setEditBirthday(QString());
    Q_EMIT customerDetailChanged();
    getCustomerInfoDetail(card.customerId, [this] { openDrawer(MemberDetailsDrawer); });
}

void MemberController::chooseRechargePayment(const QString &name, const QString &id)
{
    m_rechargePaymentLabel = name;
    m_rechargePaymentId = id;
    Q_EMIT cardDialogChanged();
}

void MemberController::chooseExtendPayment(const QString &name, const QString &id)
{
    m_extendPaymentLabel = name;
    m_extendPaymentId = id;
    Q_EMIT cardDialogChanged();
}

void MemberController::chooseReturnPayment(const QString &name, const QString &id)
{
    m_returnPaymentLabel = name;
    m_returnPaymentId = id;
    Q_EMIT cardDialogChanged();
}

void MemberController::clearRechargeInput()
{
    rechargeNumInput.clear();
    rechargeMoneyInput.clear();
    rechargeRemarkInput.clear();
    m_rechargePaymentLabel.clear();
    Q_EMIT cardDialogChanged();
}

void MemberController::clearExtendInput()
{
    extendDaysInput.clear();
    extendFeeInput.clear();
    extendRemarkInput.clear();
    m_extendPaymentLabel.clear();
    m_extendPaymentId.clear();
    Q_EMIT cardDialogChanged();
}

void MemberController::clearReturnInput()
{
    returnMoneyInput.clear();
    returnRemarkInput.clear();
    m_returnPaymentLabel.clear();
    m_returnPaymentId.clear();
    Q_EMIT cardDialogChanged();
}

void MemberController::clearAccountChangeInput()
{
    newLeftInput.clear();
    changeRemarkInput.clear();
}

RechargeForm MemberController::rechargeForm() const
{
    return {rechargeNumInput.text(), rechargeMoneyInput.text(), m_rechargePaymentLabel, m_rechargePaymentId,
        rechargeRemarkInput.text()};
}

ExtendForm MemberController::extendForm() const
{
    return {extendDaysInput.text(), extendFeeInput.text(), m_extendPaymentLabel, m_extendPaymentId,
        extendRemarkInput.text()};
}

ReturnForm MemberController::returnForm() const
{
    return {returnMoneyInput.text(), m_returnPaymentLabel, m_returnPaymentId, returnRemarkInput.text()};
}

AccountChangeForm MemberController::accountChangeForm() const
{
    return {newLeftInput.text(), changeRemarkInput.text()};
}

void MemberController::rechargeCard(const CardModel &card, std::function<void()> closeDialog)
{
    const RechargeForm form = rechargeForm();
    if (const std::optional<QString> warning = rechargeWarning(form, card.unit)) {
        Feedback::warning(*warning);
        return;
    }
    auto handler = command(QStringLiteral("rechargeCard"), [this, closeDialog](std::optional<BaseEntity> reply) {
        if (!accepted(reply))
            return;
        if (closeDialog)
            closeDialog();
        Feedback::success(reply->message());
        getCardListData();
    });
    if (!handler)
        return;
    NetworkTool::instance().post(
        QStringLiteral("/member/recharge_card"), rechargeBody(card, form), this, std::move(*handler));
}

void MemberController::extendCard(const CardModel &card, std::function<void()> closeDialog)
{
    const ExtendForm form = extendForm();
    if (const std::optional<QString> warning = extendWarning(form)) {
        Feedback::warning(*warning);
        return;
    }
    const std::optional<FormData> body = extendBody(card, form);
    if (!body) {
        Feedback::warning(QStringLiteral("到期日期无效"));
        return;
    }
    auto handler = command(QStringLiteral("extendCard"), [this, closeDialog](std::optional<BaseEntity> reply) {
        if (!accepted(reply))
            return;
        if (closeDialog)
            closeDialog();
        setDrawerOpen(false);
        Feedback::success(reply->message());
        getCardListData();
    });
    if (!handler)
        return;
    NetworkTool::instance().post(QStringLiteral("/member/extend_card"), *body, this, std::move(*handler));
}

void MemberController::returnCard(const CardModel &card, std::function<void()> closeDialog)
{
    const ReturnForm form = returnForm();
    if (const std::optional<QString> warning = returnWarning(form)) {
        Feedback::warning(*warning);
        return;
    }
    auto handler = command(QStringLiteral("returnCard"), [this, closeDialog](std::optional<BaseEntity> reply) {
        if (!accepted(reply))
            return;
        if (closeDialog)
            closeDialog();
        Feedback::success(reply->message());
        setDrawerOpen(false);
        getCardListData();
    });
    if (!handler)
        return;
    NetworkTool::instance().post(
        QStringLiteral("/member/return_card"), returnBody(card, form), this, std::move(*handler));
}

void MemberController::accountChange(std::function<void()> closeDialog)
{
    const AccountChangeForm form = accountChangeForm();
    if (const std::optional<QString> warning = accountChangeWarning(form)) {
        Feedback::warning(*warning);
        return;
    }
    auto handler = command(QStringLiteral("accountChange"), [this, closeDialog](std::optional<BaseEntity> reply) {
        if (!reply)
            return;
        // Refused or not, the dialog goes; the drawer only on success.
        if (closeDialog)
            closeDialog();
        if (!accepted(reply))
            return;
        Feedback::success(reply->message());
        setDrawerOpen(false);
        getCardListData();
    });
    if (!handler)
        return;
    NetworkTool::instance().post(
        QStringLiteral("/member/edit_account"), accountChangeBody(m_selectedCard, form), this, std::move(*handler));
}

void MemberController::deleteCard(const CardModel &card, std::function<void()> closeDialog)
{
    auto handler = command(QStringLiteral("deleteCard"), [this, closeDialog](std::optional<BaseEntity> reply) {
        if (!reply)
            return;
        if (closeDialog)
            closeDialog();
        if (!accepted(reply))
            return;
        getCardListData();
        Feedback::success(reply->message());
    });
    if (!handler)
        return;
    NetworkTool::instance().post(
        QStringLiteral("/member/delete_customer_card"), deleteCardBody(card), this, std::move(*handler));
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
    // Every card-type select offers the catalogue's enabled card types.
    VenueCatalogue::instance().changedBy(VenueChange::of(VenueChange::Kind::CardTypesEdited));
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
