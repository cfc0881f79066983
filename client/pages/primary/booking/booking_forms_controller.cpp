// BookingController's part for the booking forms: opening the booking form
// and the fixed-booking forms, the member picker, the customer, payment and
// card choices, and sending a booking or a fixed booking.

#include "api/network_tool.h"
#include "common/feedback.h"
#include "model/record_list.h"
#include "model/record_reader.h"
#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/booking/booking_form_logic.h"

namespace {

const QString kCustomerCards = QStringLiteral("customerCards");
const QString kSingleBooking = QStringLiteral("singleBooking");
const QString kBatchBooking = QStringLiteral("batchBooking");

constexpr int kMemberPickerDrawer = 9;

} // namespace

void BookingController::chooseCustomerType(const QString &label)
{
    m_customerTypeLabel = label;
    if (label == BookingForms::kMember) {
        nameInput.setText(selectedCustomer.realname);
        mobileInput.setText(selectedCustomer.mobile);
        const bool offered = std::any_of(m_paymentOptions.cbegin(), m_paymentOptions.cend(),
            [](const PaymentOption &option) { return option.memberCard; });
        if (!offered)
            m_paymentOptions.prepend(PaymentOption {BookingForms::kMemberCard, QString(), true, true});
    } else {
        nameInput.clear();
        mobileInput.clear();
        if (m_paymentLabel == BookingForms::kMemberCard)
            m_paymentLabel.clear();
        m_paymentOptions.removeIf([](const PaymentOption &option) { return option.memberCard; });
        // The chosen member and card stay, for "会员" again; the request
        // leaves them out while the customer is a walk-in.
    }
    tell(&BookingController::formChanged);
}

// ---- The member picker

void BookingController::openMemberPicker()
{
    if (selectedCustomer.id.isEmpty()) {
        for (CustomerModel &customer : m_customerList)
            customer.selected = false;
    }
    tell(&BookingController::customersChanged);
    memberSearchInput.clear();
    setDrawerIndex(kMemberPickerDrawer);
}

void BookingController::tapCustomerRow(int index)
{
    if (index < 0 || index >= m_customerList.size())
        return;
    for (qsizetype i = 0; i < m_customerList.size(); ++i)
        m_customerList[i].selected = i == index;
    tell(&BookingController::customersChanged);
}

void BookingController::confirmMemberPicker()
{
    const auto marked = std::find_if(m_customerList.cbegin(), m_customerList.cend(),
        [](const CustomerModel &customer) { return customer.selected; });
    if (marked == m_customerList.cend()) {
        Feedback::warning(QStringLiteral("请选择会员"));
        return;
    }
    selectedCustomer = *marked;
    m_selectedCustomerId = marked->id;
    nameInput.setText(marked->realname);
    mobileInput.setText(marked->mobile);
    getCustomerCardList();
    tell(&BookingController::formChanged);
    setDrawerIndex(m_previousDrawerIndex);
}

void BookingController::cancelMemberPicker()
{
    setDrawerOpen(false);
}

// ---- Cards and choices

void BookingController::getCustomerCardList()
{
    clearChosenCard();
    // Another member's cards are never offered for this one, even when this
    // one's list does not come.
    if (m_cardOptionsCustomerId != selectedCustomer.id) {
        m_cardOptions.clear();
        m_cardOptionsCustomerId.clear();
    }
    tell(&BookingController::formChanged);
    const FormData query {{QStringLiteral("id"), selectedCustomer.id}};
    NetworkTool::instance().get(QStringLiteral("/booking/get_customer_cardlist"), query, this,
        latest(kCustomerCards, [this, customer = selectedCustomer.id](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list || customer != selectedCustomer.id)
                return;
            QList<CardOption> options;
            for (const Json &card : *list) {
                if (card.isObject())
                    options.append(CardOption {JsonUtils::field(card, "cardTypeName"), card});
            }
            m_cardOptions = options;
            m_cardOptionsCustomerId = customer;
            tell(&BookingController::formChanged);
        }));
}

void BookingController::chooseCard(int index)
{
    if (index < 0 || index >= m_cardOptions.size())
        return;
    const Json &card = m_cardOptions.at(index).card;
    const QString unit = JsonUtils::field(card, "unit");
    m_cardLabel = m_cardOptions.at(index).label;
    m_selectedCardTypeId = JsonUtils::field(card, "cardTypeId");
    m_selectedCardId = JsonUtils::field(card, "cardId");
    m_priceUnit = unit;
    m_cardBalanceText = BookingForms::cardBalanceText(unit, JsonUtils::field(card, "leftNum"));
    m_cardValidDate = BookingForms::cardValidDate(JsonUtils::field(card, "endTime"));
    tell(&BookingController::formChanged);
}

bool BookingController::bookingCardRowShown() const
{
    return m_selectedPayId.isEmpty() && m_paymentLabel == BookingForms::kMemberCard && !m_cardOptions.isEmpty();
}

bool BookingController::fixedCardRowShown() const
{
    return m_paymentLabel == BookingForms::kMemberCard && !m_cardOptions.isEmpty();
}

void BookingController::toggleWeekday(int index)
{
    if (index < 0 || index >= m_weekdayOptions.size())
        return;
    m_weekdayOptions[index].checked = !m_weekdayOptions[index].checked;
    tell(&BookingController::formChanged);
}

void BookingController::setBatchDateRange(const QString &start, const QString &end)
{
    m_batchStartDate = start;
    m_batchEndDate = end;
    tell(&BookingController::formChanged);
}

QString BookingController::bookedSlotsText() const
{
    return BookingForms::bookedSlotsText(m_selectedSlots, m_slotDuration);
}

// ---- Sending

void BookingController::payAndBookingGround(bool pay)
{
    const BookingForms::BookingFormInput input {
        m_customerTypeLabel, nameInput.text(), mobileInput.text(), m_paymentLabel, m_cardLabel, priceInput.text()};
    if (const std::optional<QString> warning = BookingForms::bookingFormWarning(input)) {
        Feedback::warning(*warning);
        return;
    }
    auto handler = command(kSingleBooking, [this](std::optional<BaseEntity> reply) {
        if (!accepted(reply))
            return;
        Feedback::success(reply->message());
        setDrawerOpen(false);
        getGroundOrderInfo();
        m_extendSlots.clear();
        setSelectedSlots({});
    });
    if (!handler)
        return;
    BookingForms::SingleBooking booking;
    booking.slots = m_selectedSlots;
    booking.slotDuration = m_slotDuration;
    booking.projectId = m_currentProjectId;
    booking.date = m_selectedDate;
    booking.member = m_customerTypeLabel == BookingForms::kMember;
    booking.customerId = m_selectedCustomerId;
    booking.cardId = m_selectedCardId;
    booking.cardTypeId = m_selectedCardTypeId;
    booking.payId = m_selectedPayId;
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
    QStringList checked;
    for (const WeekdayOption &weekday : m_weekdayOptions) {
        if (weekday.checked)
            checked.append(weekday.id);
    }
    const BookingForms::FixedBookingInput input {nameInput.text(), mobileInput.text(), m_batchStartDate, m_batchEndDate,
        checked, m_batchGroundName, m_batchStartTime, m_batchEndTime, m_slotDuration, m_minBookingCount};
    if (const std::optional<QString> warning = BookingForms::fixedBookingWarning(input)) {
        Feedback::warning(*warning);
        return;
    }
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
    booking.customerId = selectedCustomer.id;
    booking.name = nameInput.text();
    booking.mobile = mobileInput.text();
    booking.startDate = m_batchStartDate;
    booking.endDate = m_batchEndDate;
    booking.checkedWeekdays = checked;
    booking.cardId = m_selectedCardId;
    booking.groundId = m_batchGroundId;
    booking.startTime = m_batchStartTime;
    booking.endTime = m_batchEndTime;
    booking.price = priceInput.text();
    booking.remark = remarkInput.text();
    booking.projectId = m_currentProjectId;
    booking.slotDuration = m_slotDuration;
    booking.pay = pay;
    NetworkTool::instance().post(
        QStringLiteral("/booking/batch_booking"), BookingForms::fixedBookingBody(booking), this, std::move(*handler));
}
