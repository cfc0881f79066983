#pragma once

#include "common/text_controller.h"
#include "model/customer_model.h"
#include "pages/primary/booking/booking_form_logic.h"
#include "pages/primary/booking/day_records_logic.h"
#include "pages/primary/booking/slot_logic.h"

#include <QList>
#include <QObject>
#include <QString>

class BookingController;

// The booking page's forms: the booking form (drawer 1), the fixed-booking
// forms (drawers 7 and 8) and the member picker (drawer 9) that fills them,
// with their inputs, their choices and what they send.
//
// A part of the page's BookingController, which owns it: it reads the page's
// selection, project and shown day, opens and closes the page's drawers, and
// has the page load the day again once a booking went through. Its inputs
// are the page controller's children and its answers the page's, so that a
// sign-out forgets them with the rest of the page, which keeps the forms'
// state for the account beside its own (Controller::keepForAccount).
//
// Each part of the forms tells of its own change, so that a view refreshes
// that part alone: the customer (its type and the member picked), the
// payment, the member's cards, the fee's unit, the weekdays, the date range,
// the fixed forms' ground and their times; customersChanged tells of the
// picker's list.
class BookingFormController : public QObject {
    Q_OBJECT
public:
    explicit BookingFormController(BookingController *page);

    // ---- Loads

    // The payment methods switched on; from then on the payment choices
    // follow the catalogue's list.
    void getPaymentPatternListData();
    // The picker's members, those the search input finds.
    void getCustomerListData();
    // The chosen member's cards.
    void getCustomerCardList();

    // ---- Opening the forms

    // "预约": below the project's minimum a warning and false; else the booking
    // form starts empty and its drawer opens.
    bool openBookingForm();
    // "固付" (drawer 7) and "固订" (drawer 8): the fixed-booking form starts
    // empty and its drawer opens.
    void openFixedBookingForm(int drawer);

    // ---- Inputs and choices

    TextController nameInput;
    TextController mobileInput;
    TextController priceInput;
    TextController remarkInput;
    TextController memberSearchInput;

    const QString &customerTypeLabel() const { return m_state.customerTypeLabel; }
    // "会员" or "非会员" in the booking form.
    void chooseCustomerType(const QString &label);
    const QList<PaymentOption> &paymentOptions() const { return m_state.paymentOptions; }
    // Choosing paymentOptions()[index].
    void choosePaymentOption(int index);
    const QString &paymentLabel() const { return m_state.paymentLabel; }
    const QString &selectedPayId() const { return m_state.selectedPayId; }
    const QString &priceUnit() const { return m_state.priceUnit; }
    // The member the picker put into the form (none: an empty id).
    const CustomerModel &selectedCustomer() const { return m_state.selectedCustomer; }
    const QString &selectedCustomerId() const { return m_state.selectedCustomer.id; }
    const QList<CardOption> &cardOptions() const { return m_state.cardOptions; }
    void chooseCard(int index);
    const QString &selectedCardId() const { return m_state.selectedCardId; }
    const QString &selectedCardTypeId() const { return m_state.selectedCardTypeId; }
    const QString &cardLabel() const { return m_state.cardLabel; }
    const QString &cardBalanceText() const { return m_state.cardBalanceText; }
    const QString &cardValidDate() const { return m_state.cardValidDate; }
    // The "会员卡" row of the booking form and of the fixed-booking forms.
    bool bookingCardRowShown() const;
    bool fixedCardRowShown() const;
    // "预订时段" of the booking form.
    QString bookedSlotsText() const;

    const QList<WeekdayOption> &weekdayOptions() const { return m_state.weekdayOptions; }
    void toggleWeekday(int index);
    const QString &batchStartDate() const { return m_state.batchStartDate; }
    const QString &batchEndDate() const { return m_state.batchEndDate; }
    // The range calendar's choice: one day leaves the end "".
    void setBatchDateRange(const QString &start, const QString &end);
    const QList<BookingOption> &batchGroundOptions() const { return m_state.batchGroundOptions; }
    void chooseBatchGround(int index);
    const QString &batchGroundName() const { return m_state.batchGroundName; }
    const QString &batchGroundId() const { return m_state.batchGroundId; }
    const QList<BookingOption> &batchStartOptions() const { return m_state.batchStartOptions; }
    const QList<BookingOption> &batchEndOptions() const { return m_state.batchEndOptions; }
    // A start offers as ends only the column ends after it; an end chosen
    // before that is no longer after the start is unchosen.
    void chooseBatchStartTime(int index);
    void chooseBatchEndTime(int index);
    const QString &batchStartTime() const { return m_state.batchStartTime; }
    const QString &batchEndTime() const { return m_state.batchEndTime; }

    // ---- The member picker

    const QList<CustomerModel> &customerList() const { return m_state.customerList; }
    // "选择会员": the picker takes the form's place in the drawer.
    void openMemberPicker();
    // A press on row `index` of the picker (or its radio) marks that row alone.
    void tapCustomerRow(int index);
    // "确定": the marked member goes into the form that opened the picker.
    void confirmMemberPicker();
    // "取消" or the picker's close icon: the whole side drawer closes.
    void cancelMemberPicker();

    // ---- Sending

    // "直接付款" (pay) and "预定场地" of the booking form.
    void payAndBookingGround(bool pay = true);
    // "直接付款" of drawer 7 (pay) and "预订场地" of drawer 8.
    void batchBooking(bool pay = false);

Q_SIGNALS:
    // customerTypeLabel() or selectedCustomer().
    void customerChanged();
    // paymentOptions(), paymentLabel() or selectedPayId().
    void paymentChanged();
    // cardOptions() or the card chosen (its label, balance and expiry).
    void cardChanged();
    void priceUnitChanged();
    void weekdaysChanged();
    void dateRangeChanged();
    // batchGroundOptions() or the ground chosen.
    void batchGroundChanged();
    // The start and end times offered or chosen.
    void batchTimesChanged();
    void customersChanged();

private:
    friend class BookingController;

    // What the page tells its forms: the grounds of the project shown (the
    // fixed-booking forms offer them) and its columns (their times).
    void offerGrounds(const QList<GroundRow> &grounds);
    void offerColumns(const QList<TimeSlot> &slots);
    void applyPaymentMethods();
    // The end times the fixed-booking forms offer for the chosen start.
    void refreshBatchEndOptions();
    // Each answers whether it changed anything, for the part to be told.
    bool clearChosenCard();
    bool setPriceUnit(const QString &unit);
    // The member, card and payment of the last form are forgotten, the
    // payment methods asked again and the shared inputs emptied; the parts
    // are told.
    void resetFormCustomer();

    struct State {
        QString customerTypeLabel = BookingForms::kMember;
        QList<PaymentOption> paymentOptions;
        // The payment choices follow the catalogue's list once asked for.
        bool followsPaymentMethods = false;
        QString paymentLabel;
        QString selectedPayId;
        QString priceUnit;
        QList<CustomerModel> customerList;
        CustomerModel selectedCustomer;
        QString selectedCardId;
        QString selectedCardTypeId;
        QList<CardOption> cardOptions;
        // Whose cards cardOptions holds.
        QString cardOptionsCustomerId;
        QString cardLabel;
        QString cardBalanceText;
        QString cardValidDate;
        QList<WeekdayOption> weekdayOptions = BookingForms::weekdays();
        QString batchStartDate;
        QString batchEndDate;
        QList<BookingOption> batchGroundOptions;
        QString batchGroundName;
        QString batchGroundId;
        QList<BookingOption> batchStartOptions;
        QList<BookingOption> batchEndOptions;
        QString batchStartTime;
        QString batchEndTime;
    };

    BookingController *m_page;
    State m_state;
};
