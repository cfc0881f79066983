// BookingController's part for the booking forms: opening the booking form
// and the fixed-booking forms, the member picker, the customer, payment and
// card choices, and sending a booking or a fixed booking.

#include "api/network_tool.h"
#include "common/feedback.h"
#include "model/record_list.h"
#include "model/record_reader.h"
#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/booking/booking_form_logic.h"

#include <algorithm>

namespace {

// These names are passed to latest() and command() to tell the request kinds apart.
const QString kCustomerCards = QStringLiteral("customerCards");
const QString kSingleBooking = QStringLiteral("singleBooking");
const QString kBatchBooking = QStringLiteral("batchBooking");

// Drawer index of the member picker, passed to setDrawerIndex.
constexpr int kMemberPickerDrawer = 9;

} // namespace

// ---- Opening the forms

void BookingController::resetFormCustomer()
{
    // Both form openers call this before showing a form, so nothing a previous form chose carries
    // over. It also refetches the payment methods and sets the price unit back to yuan.
    m_state.selectedCustomer = CustomerModel();
    clearChosenCard();
    m_state.cardOptions.clear();
    // Forgetting whose cards these were makes the next getCustomerCardList drop the list instead
    // of keeping it.
    m_state.cardOptionsCustomerId.clear();
    getPaymentPatternListData();
    nameInput.clear();
    mobileInput.clear();
    priceInput.clear();
    remarkInput.clear();
    m_state.priceUnit = RecordRules::kYuan;
    m_state.paymentLabel.clear();
    // The payment chosen in an earlier form would otherwise travel with a
    // booking for which nobody chose one.
    m_state.selectedPayId.clear();
}

bool BookingController::openBookingForm()
{
    // This is recorded before the minimum check, so even a refused open makes drawer 1 the place
    // confirmMemberPicker returns to.
    m_state.previousDrawerIndex = 1;
    // With a minimum of 2 and one selected slot, staff get the warning, false is returned and no
    // drawer changes.
    if (m_state.selectedSlots.size() < m_state.minBookingCount) {
        Feedback::warning(QStringLiteral("该项目最低起订场数为%1场").arg(m_state.minBookingCount));
        return false;
    }
    // The reset comes first; only then is the customer type set to member, which is the default of
    // this form.
    resetFormCustomer();
    m_state.customerTypeLabel = BookingForms::kMember;
    // formChanged is emitted before the drawer opens, so the form shows its reset values when it
    // appears.
    Q_EMIT formChanged();
    m_state.drawerIndex = 1;
    m_state.drawerOpen = true;
    Q_EMIT drawerChanged();
    return true;
}

void BookingController::openFixedBookingForm(int drawer)
{
    // Only drawers 7 and 8 are accepted; any other index is ignored.
    if (drawer != 7 && drawer != 8)
        return;
    resetFormCustomer();
    m_state.batchStartDate.clear();
    m_state.batchEndDate.clear();
    m_state.batchGroundName.clear();
    m_state.batchStartTime.clear();
    m_state.batchEndTime.clear();
    // The end choices are rebuilt now that no start time is chosen.
    refreshBatchEndOptions();
    for (WeekdayOption &day : m_state.weekdayOptions)
        day.checked = false;
    Q_EMIT formChanged();
    // This drawer is where the member picker returns after a confirm.
    m_state.previousDrawerIndex = drawer;
    m_state.drawerIndex = drawer;
    m_state.drawerOpen = true;
    Q_EMIT drawerChanged();
}

// ---- Customer, payment and fixed-booking choices

void BookingController::chooseCustomerType(const QString &label)
{
    m_state.customerTypeLabel = label;
    QList<PaymentOption> &options = m_state.paymentOptions;
    // Choosing member refills name and mobile from the picked customer, which are empty when none
    // is picked. The member-card choice is prepended only if none is offered yet, with keepsUnit
    // set so choosing it leaves the fee unit alone.
    if (label == BookingForms::kMember) {
        nameInput.setText(m_state.selectedCustomer.realname);
        mobileInput.setText(m_state.selectedCustomer.mobile);
        const bool offered = std::any_of(
            options.cbegin(), options.cend(), [](const PaymentOption &option) { return option.memberCard; });
        if (!offered)
            options.prepend(PaymentOption {BookingForms::kMemberCard, QString(), true, true});
    } else {
        // Choosing walk-in empties the inputs, drops every member-card choice, and clears the
        // payment label when it pointed at one.
        nameInput.clear();
        mobileInput.clear();
        if (m_state.paymentLabel == BookingForms::kMemberCard)
            m_state.paymentLabel.clear();
        options.removeIf([](const PaymentOption &option) { return option.memberCard; });
        // The chosen member and card stay, for "会员" again; the request
        // leaves them out while the customer is a walk-in.
    }
    Q_EMIT formChanged();
}

void BookingController::clearChosenCard()
{
    // The price unit is left alone here; each caller sets it itself.
    m_state.cardLabel.clear();
    m_state.cardBalanceText.clear();
    m_state.cardValidDate.clear();
    m_state.selectedCardId.clear();
    m_state.selectedCardTypeId.clear();
}

void BookingController::choosePaymentOption(int index)
{
    // An out-of-range index is ignored.
    if (index < 0 || index >= m_state.paymentOptions.size())
        return;
    const PaymentOption option = m_state.paymentOptions.at(index);
    m_state.paymentLabel = option.label;
    // A member-card payment leaves the pay id empty, which bookingCardRowShown tests for. Unless
    // keepsUnit is set, the unit stays blank until chooseCard supplies one. Any other method sets
    // the unit to yuan and clears the card, so a card chosen earlier is not sent.
    if (option.memberCard) {
        m_state.selectedPayId.clear();
        if (!option.keepsUnit)
            m_state.priceUnit.clear();
    } else {
        m_state.selectedPayId = option.id;
        m_state.priceUnit = RecordRules::kYuan;
        clearChosenCard();
    }
    Q_EMIT formChanged();
}

void BookingController::chooseBatchGround(int index)
{
    if (index < 0 || index >= m_state.batchGroundOptions.size())
        return;
    // The label is what the form shows; the id is what the request sends.
    m_state.batchGroundName = m_state.batchGroundOptions.at(index).label;
    m_state.batchGroundId = m_state.batchGroundOptions.at(index).id;
    Q_EMIT formChanged();
}

void BookingController::chooseBatchStartTime(int index)
{
    if (index < 0 || index >= m_state.batchStartOptions.size())
        return;
    m_state.batchStartTime = m_state.batchStartOptions.at(index).label;
    // A previously chosen end time is kept as it is; fixedBookingWarning rejects it on send if it
    // no longer lies after the new start.
    refreshBatchEndOptions();
    Q_EMIT formChanged();
}

void BookingController::chooseBatchEndTime(int index)
{
    if (index < 0 || index >= m_state.batchEndOptions.size())
        return;
    m_state.batchEndTime = m_state.batchEndOptions.at(index).label;
    Q_EMIT formChanged();
}

void BookingController::toggleWeekday(int index)
{
    if (index < 0 || index >= m_state.weekdayOptions.size())
        return;
    m_state.weekdayOptions[index].checked = !m_state.weekdayOptions[index].checked;
    Q_EMIT formChanged();
}

void BookingController::setBatchDateRange(const QString &start, const QString &end)
{
    // Dates are stored as given and only checked for emptiness when the booking is sent.
    m_state.batchStartDate = start;
    m_state.batchEndDate = end;
    Q_EMIT formChanged();
}

QString BookingController::bookedSlotsText() const
{
    return BookingForms::bookedSlotsText(m_state.selectedSlots, m_state.slotDuration);
}

// ---- The member picker

void BookingController::openMemberPicker()
{
    // With no member picked yet, every mark is cleared so the picker opens with no row chosen;
    // otherwise the marks are left as they were.
    if (m_state.selectedCustomer.id.isEmpty()) {
        for (CustomerModel &customer : m_state.customerList)
            customer.selected = false;
    }
    Q_EMIT customersChanged();
    memberSearchInput.clear();
    setDrawerIndex(kMemberPickerDrawer);
}

void BookingController::tapCustomerRow(int index)
{
    if (index < 0 || index >= m_state.customerList.size())
        return;
    // Marking is exclusive: after this call exactly the tapped row is selected.
    for (qsizetype i = 0; i < m_state.customerList.size(); ++i)
        m_state.customerList[i].selected = i == index;
    Q_EMIT customersChanged();
}

void BookingController::confirmMemberPicker()
{
    const QList<CustomerModel> &customers = m_state.customerList;
    // The first marked row wins; with none marked, staff get a warning and the picker stays open.
    const auto marked = std::find_if(
        customers.cbegin(), customers.cend(), [](const CustomerModel &customer) { return customer.selected; });
    if (marked == customers.cend()) {
        Feedback::warning(QStringLiteral("请选择会员"));
        return;
    }
    // The customer is copied and the inputs are filled before the card fetch starts. The picker
    // then returns to the drawer its opener recorded.
    m_state.selectedCustomer = *marked;
    nameInput.setText(marked->realname);
    mobileInput.setText(marked->mobile);
    getCustomerCardList();
    Q_EMIT formChanged();
    setDrawerIndex(m_state.previousDrawerIndex);
}

void BookingController::cancelMemberPicker()
{
    // Cancelling closes the whole drawer rather than returning to the form.
    setDrawerOpen(false);
}

// ---- Cards

void BookingController::getCustomerCardList()
{
    // Each fetch starts with no card chosen.
    clearChosenCard();
    const QString customer = m_state.selectedCustomer.id;
    // Another member's cards are never offered for this one, even when this
    // one's list does not come.
    if (m_state.cardOptionsCustomerId != customer) {
        m_state.cardOptions.clear();
        m_state.cardOptionsCustomerId.clear();
    }
    Q_EMIT formChanged();
    const FormData query {{QStringLiteral("id"), customer}};
    NetworkTool::instance().get(QStringLiteral("/booking/get_customer_cardlist"), query, this,
        latest(kCustomerCards, [this, customer](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list || customer != m_state.selectedCustomer.id)
                return;
            m_state.cardOptions = listFromJson<CardOption>(*list);
            m_state.cardOptionsCustomerId = customer;
            Q_EMIT formChanged();
        }));
}

void BookingController::chooseCard(int index)
{
    if (index < 0 || index >= m_state.cardOptions.size())
        return;
    const CardOption &card = m_state.cardOptions.at(index);
    m_state.cardLabel = card.label;
    m_state.selectedCardTypeId = card.cardTypeId;
    m_state.selectedCardId = card.cardId;
    m_state.priceUnit = card.unit;
    m_state.cardBalanceText = card.balanceText;
    m_state.cardValidDate = card.validDate;
    Q_EMIT formChanged();
}

bool BookingController::bookingCardRowShown() const
{
    // The booking form's card row also needs an empty pay id; the fixed forms' row needs only the
    // member-card label and at least one card.
    return m_state.selectedPayId.isEmpty() && fixedCardRowShown();
}

bool BookingController::fixedCardRowShown() const
{
    return m_state.paymentLabel == BookingForms::kMemberCard && !m_state.cardOptions.isEmpty();
}

// ---- Sending

void BookingController::payAndBookingGround(bool pay)
{
    // The input is built from the current state and the live text fields.
    const BookingForms::BookingFormInput input {m_state.customerTypeLabel, nameInput.text(), mobileInput.text(),
        m_state.paymentLabel, m_state.cardLabel, priceInput.text()};
    if (const std::optional<QString> warning = BookingForms::bookingFormWarning(input)) {
        Feedback::warning(*warning);
        return;
    }
    // When command() yields no handler, nothing is posted; this is checked before the body is
    // built. On success the drawer closes, orders are refetched, and the extension slots and the
    // selection are cleared.
    auto handler = command(kSingleBooking, [this](std::optional<BaseEntity> reply) {
        if (!accepted(reply))
            return;
        Feedback::success(reply->message());
        setDrawerOpen(false);
        getGroundOrderInfo();
        m_state.extendSlots.clear();
        Q_EMIT extensionChanged();
        setSelectedSlots({});
    });
    if (!handler)
        return;
    BookingForms::SingleBooking booking;
    booking.slots = m_state.selectedSlots;
    booking.slotDuration = m_state.slotDuration;
    booking.projectId = m_state.currentProjectId;
    booking.date = m_state.selectedDate;
    // The member flag follows the label, so member ids kept from an earlier member choice are
    // blanked in the body for a walk-in.
    booking.member = m_state.customerTypeLabel == BookingForms::kMember;
    booking.customerId = m_state.selectedCustomer.id;
    booking.cardId = m_state.selectedCardId;
    booking.cardTypeId = m_state.selectedCardTypeId;
    booking.payId = m_state.selectedPayId;
    booking.name = nameInput.text();
    booking.mobile = mobileInput.text();
    booking.realPrice = priceInput.text();
    booking.remark = remarkInput.text();
    booking.pay = pay;
    NetworkTool::instance().post(
        QStringLiteral("/booking/single_booking"), BookingForms::singleBookingBody(booking), this, std::move(*handler));
}

void BookingController::batchBooking(bool pay)
{
    // The ids of the ticked weekdays are collected in list order, Monday first.
    QStringList checked;
    for (const WeekdayOption &weekday : m_state.weekdayOptions) {
        if (weekday.checked)
            checked.append(weekday.id);
    }
    const BookingForms::FixedBookingInput input {nameInput.text(), mobileInput.text(), m_state.batchStartDate,
        m_state.batchEndDate, checked, m_state.batchGroundName, m_state.batchStartTime, m_state.batchEndTime,
        m_state.slotDuration, m_state.minBookingCount};
    if (const std::optional<QString> warning = BookingForms::fixedBookingWarning(input)) {
        Feedback::warning(*warning);
        return;
    }
    // On success the drawer closes, the reply's message is shown, and the ground list is reloaded.
    auto handler = command(kBatchBooking, [this](std::optional<BaseEntity> reply) {
        if (!accepted(reply))
            return;
        setDrawerOpen(false);
        Feedback::success(reply->message());
        loadGroundList();
    });
    if (!handler)
        return;
    BookingForms::FixedBooking booking;
    // fixedBookingBody derives customerType from this id, so the body counts as a member booking
    // exactly when a member has been picked.
    booking.customerId = m_state.selectedCustomer.id;
    booking.name = nameInput.text();
    booking.mobile = mobileInput.text();
    booking.startDate = m_state.batchStartDate;
    booking.endDate = m_state.batchEndDate;
    booking.checkedWeekdays = checked;
    booking.cardId = m_state.selectedCardId;
    booking.groundId = m_state.batchGroundId;
    booking.startTime = m_state.batchStartTime;
    booking.endTime = m_state.batchEndTime;
    booking.price = priceInput.text();
    booking.remark = remarkInput.text();
    booking.projectId = m_state.currentProjectId;
    booking.slotDuration = m_state.slotDuration;
    booking.pay = pay;
    NetworkTool::instance().post(
        QStringLiteral("/booking/batch_booking"), BookingForms::fixedBookingBody(booking), this, std::move(*handler));
}
