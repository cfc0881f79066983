/*
 * Keeps the booking page's forms in one State, changes it through the choose, toggle and open
 * methods, and tells each changed part through its own signal. Opening a form resets the customer,
 * card and payment, and asks the catalogue for payment methods again. Confirming the picker sets
 * the member and loads that member's cards. Choosing a payment or a card sets the fee's unit.
 * Sending checks the inputs with the BookingForms warnings, and wraps the reply handler in the
 * page's command. It then posts a body that BookingForms builds. The page calls offerGrounds and
 * offerColumns to keep the fixed forms' choices in step with the project shown.
 */
#include "pages/primary/booking/booking_form_controller.h"

#include "api/network_tool.h"
#include "common/feedback.h"
#include "model/record_list.h"
#include "model/record_reader.h"
#include "pages/primary/booking/booking_controller.h"
#include "session/venue_catalogue.h"

#include <algorithm>

namespace {

// Keys passed to the page's latest or command together with each request's handler, one key per
// kind of request.
const QString kCustomers = QStringLiteral("customers");
const QString kCustomerCards = QStringLiteral("customerCards");
const QString kSingleBooking = QStringLiteral("singleBooking");
const QString kBatchBooking = QStringLiteral("batchBooking");

// Drawer indexes of the booking form and the member picker; the fixed forms' drawers 7 and 8 are
// checked as literals in openFixedBookingForm.
constexpr int kBookingDrawer = 1;
constexpr int kMemberPickerDrawer = 9;

// Each time becomes an option whose label and id are both that time, so "09:00" gives {"09:00",
// "09:00"}; the choose methods read the label back.
QList<BookingOption> timeOptions(const QStringList &times)
{
    QList<BookingOption> options;
    for (const QString &time : times)
        options.append(BookingOption {time, time});
    return options;
}

} // namespace

BookingFormController::BookingFormController(BookingController *page)
    : QObject(page), nameInput(page), mobileInput(page), priceInput(page), remarkInput(page), memberSearchInput(page),
      m_page(page)
{
    // The payment choices are the catalogue's methods whenever they change,
    // once this account has asked for them.
    connect(&VenueCatalogue::instance(), &VenueCatalogue::availablePaymentMethodsChanged, this, [this] {
        // Before getPaymentPatternListData has run once, a catalogue change leaves paymentOptions
        // as they are.
        if (m_state.followsPaymentMethods)
            applyPaymentMethods();
    });
}

// ---- Loads

void BookingFormController::getPaymentPatternListData()
{
    // The choices are made when the catalogue has taken its answer in; a
    // list that did not come leaves them as they were.
    m_state.followsPaymentMethods = true;
    // The flag is set before the load, so a change signal that the load brings is already
    // followed.
    VenueCatalogue::instance().loadAvailablePaymentMethods();
}

void BookingFormController::applyPaymentMethods()
{
    // The member-card option leads, with no id and memberCard true, and each catalogue method
    // follows with its id; two methods give three options.
    QList<PaymentOption> options {PaymentOption {BookingForms::kMemberCard, QString(), true}};
    for (const PaymentPatternModel &method : VenueCatalogue::instance().availablePaymentMethods())
        options.append(PaymentOption {method.typeName, method.id, false});
    m_state.paymentOptions = options;
    Q_EMIT paymentChanged();
}

void BookingFormController::getCustomerListData()
{
    // Page 0 with a page size of 99999 asks for every match at once; searchWords is the picker's
    // search text.
    const FormData query {
        {QStringLiteral("statusId"), "1"},
        {QStringLiteral("gender"), ""},
        {QStringLiteral("searchType"), "5"},
        {QStringLiteral("searchWords"), memberSearchInput.text()},
        {QStringLiteral("page"), 0},
        {QStringLiteral("pageSize"), 99999},
    };
    NetworkTool::instance().get(QStringLiteral("/member/get_customer_list"), query, this,
        m_page->latest(kCustomers, [this](std::optional<BaseEntity> reply) {
            // A failed reply, or one with no list, keeps the old list.
            const Json *list = successList(reply);
            if (!list)
                return;
            QList<CustomerModel> customers = listFromJson<CustomerModel>(*list);
            // The chosen member's row is marked again by id, so a new search still shows that
            // member as picked; with no member chosen, the parsed rows keep their marks.
            const QString &chosen = m_state.selectedCustomer.id;
            if (!chosen.isEmpty()) {
                for (CustomerModel &customer : customers)
                    customer.selected = customer.id == chosen;
            }
            m_state.customerList = customers;
            Q_EMIT customersChanged();
        }));
}

void BookingFormController::getCustomerCardList()
{
    // Any card of the earlier choice is dropped before the new member's cards come.
    clearChosenCard();
    const QString customer = m_state.selectedCustomer.id;
    // Another member's cards are never offered for this one, even when this
    // one's list does not come.
    if (m_state.cardOptionsCustomerId != customer) {
        m_state.cardOptions.clear();
        m_state.cardOptionsCustomerId.clear();
    }
    Q_EMIT cardChanged();
    const FormData query {{QStringLiteral("id"), customer}};
    NetworkTool::instance().get(QStringLiteral("/booking/get_customer_cardlist"), query, this,
        m_page->latest(kCustomerCards, [this, customer](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            // The id captured at request time is compared with the member now chosen, so an answer
            // for member A that arrives after B was picked is dropped.
            if (!list || customer != m_state.selectedCustomer.id)
                return;
            m_state.cardOptions = listFromJson<CardOption>(*list);
            m_state.cardOptionsCustomerId = customer;
            Q_EMIT cardChanged();
        }));
}

// ---- What the page tells its forms

void BookingFormController::offerGrounds(const QList<GroundRow> &grounds)
{
    // The options are rebuilt from the grounds, and chosenStays records whether the chosen ground
    // id is among them.
    m_state.batchGroundOptions.clear();
    bool chosenStays = false;
    for (const GroundRow &ground : grounds) {
        m_state.batchGroundOptions.append(BookingOption {ground.groundName, ground.id});
        chosenStays = chosenStays || ground.id == m_state.batchGroundId;
    }
    // Another project's ground cannot be booked with this one.
    if (!chosenStays) {
        m_state.batchGroundName.clear();
        m_state.batchGroundId.clear();
    }
    Q_EMIT batchGroundChanged();
}

void BookingFormController::offerColumns(const QList<TimeSlot> &slots)
{
    // The fixed-booking forms offer the times of the project shown; a time
    // chosen among another project's columns is none of these.
    QStringList starts;
    for (const TimeSlot &slot : slots)
        starts.append(slot.time);
    m_state.batchStartOptions = timeOptions(starts);
    // A start "09:00" is cleared when the new columns start at "08:30" and "09:30" only.
    if (!starts.contains(m_state.batchStartTime))
        m_state.batchStartTime.clear();
    // End options depend on the start, so they are worked out after the start may have been
    // cleared.
    refreshBatchEndOptions();
    Q_EMIT batchTimesChanged();
}

void BookingFormController::refreshBatchEndOptions()
{
    // The ends come from the page's columns and slot duration with the chosen start; callers emit
    // batchTimesChanged.
    const QStringList ends
        = BookingForms::fixedBookingEndTimes(m_page->timeSlots(), m_page->slotDuration(), m_state.batchStartTime);
    m_state.batchEndOptions = timeOptions(ends);
    // An end no longer after the start (or of another project) is unchosen.
    if (!ends.contains(m_state.batchEndTime))
        m_state.batchEndTime.clear();
}

// ---- Opening the forms

void BookingFormController::resetFormCustomer()
{
    // Member, card, cards offered and whose they are are all dropped, so the next form starts with
    // no member.
    m_state.selectedCustomer = CustomerModel();
    clearChosenCard();
    m_state.cardOptions.clear();
    m_state.cardOptionsCustomerId.clear();
    // The payment methods are asked again, which also sets the form to follow the catalogue.
    getPaymentPatternListData();
    nameInput.clear();
    mobileInput.clear();
    priceInput.clear();
    remarkInput.clear();
    m_state.paymentLabel.clear();
    // The payment chosen in an earlier form would otherwise travel with a
    // booking for which nobody chose one.
    m_state.selectedPayId.clear();
    // The unit goes back to yuan; priceUnitChanged fires only if it differed.
    const bool unitChanged = setPriceUnit(RecordRules::kYuan);
    Q_EMIT customerChanged();
    Q_EMIT paymentChanged();
    Q_EMIT cardChanged();
    if (unitChanged)
        Q_EMIT priceUnitChanged();
}

bool BookingFormController::setPriceUnit(const QString &unit)
{
    // Returns whether the unit changed, so callers emit priceUnitChanged only then.
    if (m_state.priceUnit == unit)
        return false;
    m_state.priceUnit = unit;
    return true;
}

bool BookingFormController::openBookingForm()
{
    // The previous drawer is recorded even when the minimum check fails.
    m_page->setPreviousDrawerIndex(kBookingDrawer);
    // With a minimum of 2 and one slot selected, the warning shows 2, false is returned and no
    // drawer opens.
    if (m_page->selectedSlots().size() < m_page->minBookingCount()) {
        Feedback::warning(QStringLiteral("该项目最低起订场数为%1场").arg(m_page->minBookingCount()));
        return false;
    }
    // The booking form always opens with the customer type set to member.
    m_state.customerTypeLabel = BookingForms::kMember;
    resetFormCustomer();
    m_page->openDrawer(kBookingDrawer);
    return true;
}

void BookingFormController::openFixedBookingForm(int drawer)
{
    // Any drawer other than 7 or 8 does nothing.
    if (drawer != 7 && drawer != 8)
        return;
    resetFormCustomer();
    // The dates, the ground name, the times and the weekday checks are cleared; the ground and
    // start options stay as the page offered them.
    m_state.batchStartDate.clear();
    m_state.batchEndDate.clear();
    m_state.batchGroundName.clear();
    m_state.batchStartTime.clear();
    m_state.batchEndTime.clear();
    // With the start cleared, the end options are worked out for an empty start.
    refreshBatchEndOptions();
    for (WeekdayOption &day : m_state.weekdayOptions)
        day.checked = false;
    Q_EMIT dateRangeChanged();
    Q_EMIT batchGroundChanged();
    Q_EMIT batchTimesChanged();
    Q_EMIT weekdaysChanged();
    m_page->setPreviousDrawerIndex(drawer);
    m_page->openDrawer(drawer);
}

// ---- Customer, payment and fixed-booking choices

void BookingFormController::chooseCustomerType(const QString &label)
{
    m_state.customerTypeLabel = label;
    QList<PaymentOption> &options = m_state.paymentOptions;
    // For a member, the picked member's name and mobile refill the inputs, and the member-card
    // option is put back at the front if it was removed. The one put back has keepsUnit true, so
    // choosing it leaves the fee's unit alone.
    if (label == BookingForms::kMember) {
        nameInput.setText(m_state.selectedCustomer.realname);
        mobileInput.setText(m_state.selectedCustomer.mobile);
        const bool offered = std::any_of(
            options.cbegin(), options.cend(), [](const PaymentOption &option) { return option.memberCard; });
        if (!offered)
            options.prepend(PaymentOption {BookingForms::kMemberCard, QString(), true, true});
    } else {
        // For a walk-in, the inputs are emptied and the member-card option is removed, along with
        // its label if it was the payment chosen.
        nameInput.clear();
        mobileInput.clear();
        if (m_state.paymentLabel == BookingForms::kMemberCard)
            m_state.paymentLabel.clear();
        options.removeIf([](const PaymentOption &option) { return option.memberCard; });
        // The chosen member and card stay, for "会员" again; the request
        // leaves them out while the customer is a walk-in.
    }
    Q_EMIT customerChanged();
    Q_EMIT paymentChanged();
}

bool BookingFormController::clearChosenCard()
{
    // The answer tells whether a card was chosen, judged by its label or its id, so callers emit
    // cardChanged only then.
    const bool chosen = !m_state.cardLabel.isEmpty() || !m_state.selectedCardId.isEmpty();
    m_state.cardLabel.clear();
    m_state.cardBalanceText.clear();
    m_state.cardValidDate.clear();
    m_state.selectedCardId.clear();
    m_state.selectedCardTypeId.clear();
    return chosen;
}

void BookingFormController::choosePaymentOption(int index)
{
    // Out-of-range indexes, negatives included, are ignored.
    if (index < 0 || index >= m_state.paymentOptions.size())
        return;
    const PaymentOption option = m_state.paymentOptions.at(index);
    m_state.paymentLabel = option.label;
    bool cardCleared = false;
    bool unitChanged = false;
    // Member card: no pay id, and the unit is emptied unless the option keepsUnit, so that a card
    // chosen later sets it. Any other method: its id, the yuan unit, and the chosen card dropped.
    if (option.memberCard) {
        m_state.selectedPayId.clear();
        if (!option.keepsUnit)
            unitChanged = setPriceUnit(QString());
    } else {
        m_state.selectedPayId = option.id;
        unitChanged = setPriceUnit(RecordRules::kYuan);
        cardCleared = clearChosenCard();
    }
    Q_EMIT paymentChanged();
    if (cardCleared)
        Q_EMIT cardChanged();
    if (unitChanged)
        Q_EMIT priceUnitChanged();
}

void BookingFormController::chooseCard(int index)
{
    if (index < 0 || index >= m_state.cardOptions.size())
        return;
    const CardOption &card = m_state.cardOptions.at(index);
    m_state.cardLabel = card.label;
    m_state.selectedCardTypeId = card.cardTypeId;
    m_state.selectedCardId = card.cardId;
    m_state.cardBalanceText = card.balanceText;
    m_state.cardValidDate = card.validDate;
    // The fee takes the chosen card's unit.
    const bool unitChanged = setPriceUnit(card.unit);
    Q_EMIT cardChanged();
    if (unitChanged)
        Q_EMIT priceUnitChanged();
}

bool BookingFormController::bookingCardRowShown() const
{
    // The booking form also hides the row once a payment method with an id is chosen; the fixed
    // forms look only at the label and the loaded cards.
    return m_state.selectedPayId.isEmpty() && fixedCardRowShown();
}

bool BookingFormController::fixedCardRowShown() const
{
    return m_state.paymentLabel == BookingForms::kMemberCard && !m_state.cardOptions.isEmpty();
}

QString BookingFormController::bookedSlotsText() const
{
    return BookingForms::bookedSlotsText(m_page->selectedSlots(), m_page->slotDuration());
}

void BookingFormController::toggleWeekday(int index)
{
    if (index < 0 || index >= m_state.weekdayOptions.size())
        return;
    // Each call flips the day, so two taps on the same index leave it as it was.
    m_state.weekdayOptions[index].checked = !m_state.weekdayOptions[index].checked;
    Q_EMIT weekdaysChanged();
}

void BookingFormController::setBatchDateRange(const QString &start, const QString &end)
{
    // Taken as given; a one-day choice leaves the end "".
    m_state.batchStartDate = start;
    m_state.batchEndDate = end;
    Q_EMIT dateRangeChanged();
}

void BookingFormController::chooseBatchGround(int index)
{
    if (index < 0 || index >= m_state.batchGroundOptions.size())
        return;
    // Name and id come from the same option, so they always match.
    m_state.batchGroundName = m_state.batchGroundOptions.at(index).label;
    m_state.batchGroundId = m_state.batchGroundOptions.at(index).id;
    Q_EMIT batchGroundChanged();
}

void BookingFormController::chooseBatchStartTime(int index)
{
    if (index < 0 || index >= m_state.batchStartOptions.size())
        return;
    // The start is the option's label; the end options follow it, and a chosen end that is no
    // longer offered is cleared.
    m_state.batchStartTime = m_state.batchStartOptions.at(index).label;
    refreshBatchEndOptions();
    Q_EMIT batchTimesChanged();
}

void BookingFormController::chooseBatchEndTime(int index)
{
    if (index < 0 || index >= m_state.batchEndOptions.size())
        return;
    m_state.batchEndTime = m_state.batchEndOptions.at(index).label;
    Q_EMIT batchTimesChanged();
}

// ---- The member picker

void BookingFormController::openMemberPicker()
{
    // With no member chosen, every mark is cleared; otherwise the marks stay, so the chosen
    // member's row stays marked.
    if (m_state.selectedCustomer.id.isEmpty()) {
        for (CustomerModel &customer : m_state.customerList)
            customer.selected = false;
    }
    Q_EMIT customersChanged();
    // The search text is emptied, but the list is not loaded again here.
    memberSearchInput.clear();
    // The drawer's content switches to the picker; previousDrawerIndex still names the form to
    // return to.
    m_page->setDrawerIndex(kMemberPickerDrawer);
}

void BookingFormController::tapCustomerRow(int index)
{
    if (index < 0 || index >= m_state.customerList.size())
        return;
    // Exactly one row stays marked, the one tapped.
    for (qsizetype i = 0; i < m_state.customerList.size(); ++i)
        m_state.customerList[i].selected = i == index;
    Q_EMIT customersChanged();
}

void BookingFormController::confirmMemberPicker()
{
    const QList<CustomerModel> &customers = m_state.customerList;
    // The first marked row is taken; with none marked, a warning shows and the picker stays open.
    const auto marked = std::find_if(
        customers.cbegin(), customers.cend(), [](const CustomerModel &customer) { return customer.selected; });
    if (marked == customers.cend()) {
        Feedback::warning(QStringLiteral("请选择会员"));
        return;
    }
    m_state.selectedCustomer = *marked;
    nameInput.setText(marked->realname);
    mobileInput.setText(marked->mobile);
    Q_EMIT customerChanged();
    // The new member's cards are loaded, and the drawer goes back to the form recorded when it
    // opened (1, 7 or 8).
    getCustomerCardList();
    m_page->setDrawerIndex(m_page->previousDrawerIndex());
}

void BookingFormController::cancelMemberPicker()
{
    // The drawer closes and the form's member is left as it was.
    m_page->setDrawerOpen(false);
}

// ---- Sending

void BookingFormController::payAndBookingGround(bool pay)
{
    // The form is checked by bookingFormWarning, and any warning is shown with nothing sent.
    const BookingForms::BookingFormInput input {m_state.customerTypeLabel, nameInput.text(), mobileInput.text(),
        m_state.paymentLabel, m_state.cardLabel, priceInput.text()};
    if (const std::optional<QString> warning = BookingForms::bookingFormWarning(input)) {
        Feedback::warning(*warning);
        return;
    }
    // On acceptance, the server's message is shown and the page is told a booking went through.
    auto handler = m_page->command(kSingleBooking, [this](std::optional<BaseEntity> reply) {
        if (!BookingController::accepted(reply))
            return;
        Feedback::success(reply->message());
        m_page->bookingSent();
    });
    // When command gives no handler, no request is posted.
    if (!handler)
        return;
    BookingForms::SingleBooking booking;
    booking.slots = m_page->selectedSlots();
    booking.slotDuration = m_page->slotDuration();
    booking.projectId = m_page->currentProjectId();
    booking.date = m_page->selectedDate();
    booking.member = m_state.customerTypeLabel == BookingForms::kMember;
    booking.customerId = m_state.selectedCustomer.id;
    booking.cardId = m_state.selectedCardId;
    booking.cardTypeId = m_state.selectedCardTypeId;
    booking.payId = m_state.selectedPayId;
    booking.name = nameInput.text();
    booking.mobile = mobileInput.text();
    booking.realPrice = priceInput.text();
    booking.remark = remarkInput.text();
    // pay tells "直接付款" from "预定场地" in the body.
    booking.pay = pay;
    NetworkTool::instance().post(
        QStringLiteral("/booking/single_booking"), BookingForms::singleBookingBody(booking), this, std::move(*handler));
}

void BookingFormController::batchBooking(bool pay)
{
    // The ids of the checked weekdays, in the order weekdayOptions holds them.
    QStringList checked;
    for (const WeekdayOption &weekday : m_state.weekdayOptions) {
        if (weekday.checked)
            checked.append(weekday.id);
    }
    // The check also gets the slot duration and the project's minimum count.
    const BookingForms::FixedBookingInput input {nameInput.text(), mobileInput.text(), m_state.batchStartDate,
        m_state.batchEndDate, checked, m_state.batchGroundName, m_state.batchStartTime, m_state.batchEndTime,
        m_page->slotDuration(), m_page->minBookingCount()};
    if (const std::optional<QString> warning = BookingForms::fixedBookingWarning(input)) {
        Feedback::warning(*warning);
        return;
    }
    // On acceptance, the drawer closes, the message shows and the page reloads its ground list.
    auto handler = m_page->command(kBatchBooking, [this](std::optional<BaseEntity> reply) {
        if (!BookingController::accepted(reply))
            return;
        m_page->setDrawerOpen(false);
        Feedback::success(reply->message());
        m_page->loadGroundList();
    });
    if (!handler)
        return;
    BookingForms::FixedBooking booking;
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
    booking.projectId = m_page->currentProjectId();
    booking.slotDuration = m_page->slotDuration();
    // pay tells drawer 7's "直接付款" from drawer 8's "预订场地".
    booking.pay = pay;
    NetworkTool::instance().post(
        QStringLiteral("/booking/batch_booking"), BookingForms::fixedBookingBody(booking), this, std::move(*handler));
}
