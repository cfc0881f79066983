// The customers tab of MemberController: the list, the side panel with its
// details and edit form, new members (drawer 1) and card issuing (drawer 4).

#include "pages/primary/member/member_controller.h"

#include "api/network_tool.h"
#include "common/clock.h"
#include "common/feedback.h"
#include "model/record_reader.h"
#include "tools/storage_keys.h"

// Re-points drawer 4 at the customer it was opened for, now that m_customers holds new rows. It
// scans for the row whose id matches the stored customer id and keeps that position, or -1 when
// the rows no longer list that customer. Example: drawer 4 was opened on row 2 for id "17", and
// the new rows put "17" at row 0, so the row index becomes 0; if "17" is gone, the index becomes
// -1 and issueCustomer returns nothing. The list signal is sent in every case.
void MemberController::takeCustomers()
{
    // Drawer 4 stays with the customer it was opened for, wherever the new
    // page lists it; a position left to another customer would issue the
    // card to the wrong one.
    const QString &issued = m_state.issuing.customerId;
    // An empty id is what openIssuing stores for a row outside the list. The row index is then
    // left as it is.
    if (!issued.isEmpty()) {
        const QList<CustomerModel> &rows = m_customers.rows();
        int row = -1;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows.at(i).id == issued) {
                row = int(i);
                break;
            }
        }
        setIssueRowIndex(row);
    }
    Q_EMIT customerListChanged();
}

void MemberController::chooseCustomerStatus(const QString &label)
{
    // Both filters use the shared chooseFilter. It is given the CustomerListFilter field to set,
    // the choices the label is looked up in, and the signal for the filter labels, so status and
    // gender differ only in those arguments.
    chooseFilter(m_customers, &CustomerListFilter::status, customerStatusChoices(), label,
        &MemberController::customerFilterLabelsChanged);
}

void MemberController::chooseCustomerGender(const QString &label)
{
    chooseFilter(m_customers, &CustomerListFilter::gender, customerGenderChoices(), label,
        &MemberController::customerFilterLabelsChanged);
}

// --- The side panel.

void MemberController::setSelectedCustomerId(int id)
{
    // Id 0 stands for no selection; closeCustomerPanel uses it to hide the panel.
    update(m_state.customer.selectedId, id, &MemberController::customerPanelChanged);
}

void MemberController::setCustomerEditing(bool editing)
{
    update(m_state.customer.editing, editing, &MemberController::customerPanelChanged);
}

void MemberController::closeCustomerPanel()
{
    setSelectedCustomerId(0);
    setCustomerEditing(false);
}

// Copies a customer into the edit form. Gender is stored as text and read with toInt, so text that
// is not a number gives 0. The birthday joins month and day with a dash: month "03" and day "15"
// give "03-15".
void MemberController::fillCustomerEdit(const CustomerModel &customer)
{
    setEditGender(customer.gender.toInt());
    setEditBirthday(customer.month + QLatin1Char('-') + customer.day);
    editNameInput.setText(customer.realname);
    editMobileInput.setText(customer.mobile);
    editRemarkInput.setText(customer.remark);
}

// Stores the three figures without sending a signal. openCustomer and the detail reply both send
// customerDetailChanged after calling it.
void MemberController::setCustomerFigures(std::optional<Money> pay, const QString &bookings, const QString &cards)
{
    m_state.customer.payTotal = pay;
    m_state.customer.bookingCount = bookings;
    m_state.customer.cardCount = cards;
}

void MemberController::openCustomer(const CustomerModel &row)
{
    // The avatar mark is worked out from the row's icon and the current mark. The confirmed avatar
    // goes back to the placeholder, so an avatar confirmed for the previous customer is not
    // carried over.
    setEditAvatarIndex(Avatars::markFor(row.icon, m_state.customer.editAvatarIndex));
    update(m_state.customer.editAvatar, Avatars::kPlaceholder, &MemberController::customerEditChanged);
    m_state.customer.detail = row;
    // Until the details come, the panel and its edit form are the row's own:
    // should they never come, "确定" must not write the customer shown before
    // over this one.
    setCustomerFigures(std::nullopt, kNoFigure, kNoFigure);
    fillCustomerEdit(row);
    Q_EMIT customerDetailChanged();
    // The detail is stored and announced before the selection changes. When the panel reacts to
    // the new id, it already reads this row.
    setSelectedCustomerId(row.id.toInt());
    getCustomerInfoDetail(row.id);
    // Edit mode is left last. This also covers a panel that was open in edit mode for another
    // customer.
    setCustomerEditing(false);
}

// Fetches one customer's figures and full record for the side panel. The request is keyed
// "customerDetail" through latest.
void MemberController::getCustomerInfoDetail(const QString &customerId, std::function<void()> done)
{
    const FormData query {{QStringLiteral("customerId"), customerId}};
    NetworkTool::instance().get(QStringLiteral("/member/get_customer_info"), query, this,
        latest(QStringLiteral("customerDetail"), [this, done](std::optional<BaseEntity> reply) {
            // The figures are used only if pay parses as Money, the text reads pass figures.ok(),
            // and the customer record parses. In any other case the panel keeps the row's own
            // values and the kNoFigure placeholders set by openCustomer.
            if (const Json *info = successObject(reply)) {
                RecordReader figures(*info);
                const std::optional<JsonView> payField = figures.find("pay");
                const std::optional<Money> pay = payField ? Money::fromJson(*payField) : std::nullopt;
                const QString bookings = figures.text("bookingNum");
                const QString cards = figures.text("cardNum");
                const std::optional<JsonView> row = figures.find("customer");
                std::optional<CustomerModel> customer = row ? CustomerModel::fromJson(*row) : std::nullopt;
                // Taken whole or not at all, as any other reply.
                if (pay && figures.ok() && customer) {
                    setCustomerFigures(pay, bookings, cards);
                    m_state.customer.detail = std::move(*customer);
                    // What is being typed in the edit form stays: details
                    // answered late fill it only while it is not in use.
                    if (!m_state.customer.editing)
                        fillCustomerEdit(m_state.customer.detail);
                    Q_EMIT customerDetailChanged();
                }
            }
            // done runs after every reply this handler gets, whether used, rejected or failed.
            if (done)
                done();
        }));
}

void MemberController::setEditGender(int gender)
{
    update(m_state.customer.editGender, gender, &MemberController::customerEditChanged);
}

void MemberController::setEditBirthday(const QString &birthday)
{
    update(m_state.customer.editBirthday, birthday, &MemberController::customerEditChanged);
}

void MemberController::setEditAvatarIndex(int index)
{
    update(m_state.customer.editAvatarIndex, index, &MemberController::customerEditChanged);
}

// If no avatar is marked (kNone), the confirmed avatar stays as it was. Otherwise the marked index
// is turned into its image name.
void MemberController::confirmEditAvatar()
{
    const int marked = m_state.customer.editAvatarIndex;
    if (marked == Avatars::kNone)
        return;
    update(m_state.customer.editAvatar, Avatars::imageName(marked), &MemberController::customerEditChanged);
}

// The id and listed icon come from the panel's detail, which the detail reply replaces. The typed
// fields come from the inputs, and gender and birthday from the panel state.
CustomerEditForm MemberController::customerEditForm() const
{
    const CustomerPanel &panel = m_state.customer;
    CustomerEditForm form;
    form.customerId = panel.detail.id;
    form.listedIcon = panel.detail.icon;
    form.avatar = panel.editAvatar;
    form.name = editNameInput.text();
    form.mobile = editMobileInput.text();
    form.gender = panel.editGender;
    form.birthday = panel.editBirthday;
    form.remark = editRemarkInput.text();
    return form;
}

// A warning stops the edit before any request is made. On success the panel closes and both the
// customer list and the card list are fetched again.
void MemberController::editCustomerInfo()
{
    const CustomerEditForm form = customerEditForm();
    if (const std::optional<QString> warning = editCustomerWarning(form)) {
        Feedback::warning(*warning);
        return;
    }
    sendCommand(QStringLiteral("editCustomer"), QStringLiteral("/member/edit_customer_info"), editCustomerBody(form),
        {}, [this] {
            closeCustomerPanel();
            getCustomerListData();
            getCardListData();
        });
}

// The kind includes the id, e.g. "deleteCustomer/17", so each customer's deletion is sent under
// its own kind.
void MemberController::deleteCustomer(const QString &id)
{
    sendCustomerCommand(QStringLiteral("deleteCustomer/") + id, QStringLiteral("/member/delete_customer"),
        {{QStringLiteral("id"), id}});
}

// Shared path for customer commands. On an accepted reply, `first` runs, then the customer list is
// fetched again, then the reply's message is shown. A rejected or empty reply does nothing here.
void MemberController::sendCustomerCommand(
    const QString &kind, const QString &path, const FormData &body, std::function<void()> first)
{
    auto handler = command(kind, [this, first = std::move(first)](std::optional<BaseEntity> reply) {
        if (!accepted(reply))
            return;
        if (first)
            first();
        getCustomerListData();
        Feedback::success(reply->message());
    });
    // If command gives no handler, nothing is posted.
    if (!handler)
        return;
    NetworkTool::instance().post(path, body, this, std::move(*handler));
}

// --- New members and card issuing.

void MemberController::openAddMember()
{
    // Drawer 1 reads its card block from m_state.issuing and the issue inputs, the same ones
    // drawer 4 uses. So the card-type label, card number and fee are cleared here as well as the
    // new member's own fields. Gender and the open-card flag go back to 1.
    openDrawer(AddMemberDrawer);
    update(m_state.issuing.payment.label, QString(), &MemberController::issuingChanged);
    addNameInput.clear();
    addMobileInput.clear();
    setAddGender(1);
    setAddBirthday(QString());
    addRemarkInput.clear();
    update(m_state.issuing.cardTypeLabel, QString(), &MemberController::issuingChanged);
    issueCardNumberInput.clear();
    issueFeeInput.clear();
    setOpenCardFlag(1);
    dropAddAvatar();
}

void MemberController::setAddGender(int gender)
{
    update(m_state.newMember.gender, gender, &MemberController::addMemberChanged);
}

void MemberController::setAddBirthday(const QString &birthday)
{
    update(m_state.newMember.birthday, birthday, &MemberController::addMemberChanged);
}

void MemberController::setAddAvatarIndex(int index)
{
    update(m_state.newMember.avatarIndex, index, &MemberController::addMemberChanged);
}

void MemberController::confirmAddAvatar()
{
    const int marked = m_state.newMember.avatarIndex;
    if (marked == Avatars::kNone)
        return;
    update(m_state.newMember.avatar, Avatars::imageName(marked), &MemberController::addMemberChanged);
}

void MemberController::dropAddAvatar()
{
    // Both fields are reset first, then one signal is sent, and only if either field changed.
    const bool avatarChanged = change(m_state.newMember.avatar, QString());
    const bool markChanged = change(m_state.newMember.avatarIndex, int(Avatars::kNone));
    if (avatarChanged || markChanged)
        Q_EMIT addMemberChanged();
}

void MemberController::setOpenCardFlag(int flag)
{
    update(m_state.newMember.openCardFlag, flag, &MemberController::addMemberChanged);
}

AddMemberForm MemberController::addMemberForm() const
{
    const NewMember &member = m_state.newMember;
    AddMemberForm form;
    form.name = addNameInput.text();
    form.mobile = addMobileInput.text();
    form.gender = member.gender;
    form.birthday = member.birthday;
    form.remark = addRemarkInput.text();
    form.avatarIndex = member.avatarIndex;
    form.avatar = member.avatar;
    form.openCardFlag = member.openCardFlag;
    return form;
}

// The member form and the card block are checked together. On success the drawer closes and the
// member inputs are cleared, before sendCustomerCommand fetches the list again and shows the
// message.
void MemberController::createCustomer()
{
    const AddMemberForm form = addMemberForm();
    const IssueCardBlock card = issueCardBlock();
    if (const std::optional<QString> warning = addMemberWarning(form, card)) {
        Feedback::warning(*warning);
        return;
    }
    sendCustomerCommand(
        QStringLiteral("createMember"), QStringLiteral("/member/create_member"), createMemberBody(form, card), [this] {
            setDrawerOpen(false);
            clearAddMemberInput();
        });
}

void MemberController::chooseIssueCardType(const CardTypeModel &type)
{
    Issuing &issuing = m_state.issuing;
    // A type with no name gives an empty label. The fee input is filled with the type's value, but
    // it can still be edited. One signal covers all four fields.
    issuing.cardTypeLabel = type.cardTypeName.value_or(QString());
    issuing.cardTypeId = type.id;
    issueFeeInput.setText(type.value);
    issuing.cardType = type;
    Q_EMIT issuingChanged();
}

void MemberController::chooseIssuePayment(const QString &name, const QString &id)
{
    choosePayment(m_state.issuing.payment, name, id, &MemberController::issuingChanged);
}

void MemberController::generateCardNumber()
{
    // Built from the stored org id and the current time. It replaces any number already typed.
    issueCardNumberInput.setText(generatedCardNumber(StorageKeys::orgId.value(), Clock::now()));
}

IssueCardBlock MemberController::issueCardBlock() const
{
    const Issuing &issuing = m_state.issuing;
    IssueCardBlock card;
    card.cardType = issuing.cardType;
    card.cardTypeLabel = issuing.cardTypeLabel;
    card.cardTypeId = issuing.cardTypeId;
    card.cardNumber = issueCardNumberInput.text();
    card.fee = issueFeeInput.text();
    card.paymentLabel = issuing.payment.label;
    card.paymentId = issuing.payment.id;
    return card;
}

void MemberController::setIssueRowIndex(int row)
{
    update(m_state.issuing.rowIndex, row, &MemberController::issuingChanged);
}

void MemberController::openIssuing(int row)
{
    const QList<CustomerModel> &rows = m_customers.rows();
    // A row outside the list stores an empty id, so takeCustomers will not move this drawer's row.
    // The drawer is opened before the row index is set.
    m_state.issuing.customerId = row >= 0 && row < rows.size() ? rows.at(row).id : QString();
    openDrawer(IssueCardDrawer);
    setIssueRowIndex(row);
}

std::optional<CustomerModel> MemberController::issueCustomer() const
{
    // The row index is the one takeCustomers keeps on the same customer. -1, or any index past the
    // list, gives no customer.
    const int row = m_state.issuing.rowIndex;
    if (row < 0 || row >= m_customers.rows().size())
        return std::nullopt;
    return m_customers.rows().at(row);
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
    sendCustomerCommand(QStringLiteral("openCard"), QStringLiteral("/member/open_card"),
        openCardBody(issueCardBlock(), customer->id, issueRemarkInput.text()), [this] {
            setDrawerOpen(false);
            clearIssuingInput();
        });
}

// Leaves the birthday and avatar alone; openAddMember resets both the next time drawer 1 opens.
void MemberController::clearAddMemberInput()
{
    addNameInput.clear();
    addMobileInput.clear();
    addRemarkInput.clear();
    setAddGender(1);
    setOpenCardFlag(1);
}

// Runs after a card is issued. Payment and card-type id are kept.
void MemberController::clearIssuingInput()
{
    update(m_state.issuing.cardTypeLabel, QString(), &MemberController::issuingChanged);
    issueCardNumberInput.clear();
    issueFeeInput.clear();
    issueRemarkInput.clear();
}
