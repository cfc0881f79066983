#pragma once

#include "api/base_entity.h"
#include "common/json.h"
#include "common/text_controller.h"
#include "model/customer_model.h"
#include "model/operate_button_model.h"
#include "model/week_model.h"
#include "pages/primary/booking/booking_grid_logic.h"
#include "pages/primary/booking/booking_operations_logic.h"
#include "pages/primary/booking/day_records_logic.h"
#include "pages/primary/booking/operate_logic.h"
#include "pages/primary/booking/project_logic.h"
#include "pages/primary/booking/selection_logic.h"
#include "pages/primary/booking/slot_logic.h"
#include "session/controller_registry.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// A scroll position the booking page keeps (the grid's header row, ground
// column and body move together). Views move it and follow it.
class ScrollOffset : public QObject {
    Q_OBJECT
public:
    int offset() const { return m_offset; }
    // Jumps, without animation; nothing when already there.
    void jumpTo(int offset)
    {
        if (offset == m_offset)
            return;
        m_offset = offset;
        Q_EMIT moved(offset);
    }

Q_SIGNALS:
    void moved(int offset);

private:
    int m_offset = 0;
};

// A choice of a drop-down in the booking forms: what it shows and what it
// stands for (a ground's id; a time's own text).
struct BookingOption {
    QString label;
    QString id;
};

// A choice of the payment drop-down: "会员卡" or one of the organisation's
// payment methods.
struct PaymentOption {
    QString label;
    QString id; // the method's id; "" for "会员卡"
    bool memberCard = false;
    // The "会员卡" put back by choosing "会员" again leaves the fee's unit as it was.
    bool keepsUnit = false;
};

// One weekday of the fixed-booking forms.
struct WeekdayOption {
    QString week; // "周一" … "周日"
    QString id; // "1" … "7"
    bool checked = false;
};

// One of the chosen member's cards, as "/booking/get_customer_cardlist" sent it.
struct CardOption {
    QString label; // its "cardTypeName"
    Json card;
};

// The booking page's state: the projects and the chosen one, its slots, the
// shown day with its week strip, the project's grounds with the day's locks
// and orders laid out as the grid, the selection and the order card, which
// side drawer is open, and the inputs of every booking form.
//
// The grid is read one cell at a time (cell()), without scanning the day:
// the day's bookings, the prices and the selection are laid out on the grid
// when they arrive. What changed is told by its own signal, so that a view
// redraws only that:
// - groundsChanged, timeSlotsChanged: the rows or columns (and so every cell);
// - projectsChanged: the projects and the current project's values (prices
//   included, so every cell's price);
// - dayBookingsChanged: the shown day's locks and orders (every cell's status
//   and label, the grounds' whole-ground locks);
// - selectionChanged: the selection, with the cells whose badge changed;
// - orderCardChanged, drawerChanged, formChanged, customersChanged,
//   selectedDateChanged, weekDaysChanged: what their names say;
// and changed() follows every one of them.
class BookingController : public Controller {
    Q_OBJECT
public:
    BookingController();

    // ---- Loads

    // Starts, without waiting for any: the projects (and after them the
    // grounds and the day's bookings), the week strip, the payment methods
    // and the member list.
    void loadData();
    // The projects; the first becomes current while none is; the slots are
    // built once, from the current project; then, whatever the answer, the
    // grounds of the current project.
    void loadProjectList();
    // Rebuilds the week strip around the shown day, then reloads the grounds.
    void getCalendar();
    // Move the week strip a week on or back; nothing else changes or loads.
    void getNextWeek();
    void getLastWeek();
    // The current project's grounds (those its pricing lists), then the day's
    // bookings. Nothing while no project is current.
    void loadGroundList();
    // The shown day's locks and orders. Nothing while no project is current.
    void getGroundOrderInfo();
    void getPaymentPatternListData();
    void getCustomerListData();

    // ---- Project tabs and the date row (each empties the selection)

    // A click on the tab of projectList()[index], the current one too.
    void selectProject(int index);
    // A day of the week strip; the strip keeps its week.
    void selectDay(const QString &date);
    // "今天".
    void showToday();
    // A day chosen in the calendar (or its reset to today).
    void pickCalendarDate(const QString &date);

    // ---- Project and slots

    const QString &currentProjectId() const { return m_currentProjectId; }
    const QList<ProjectRecord> &projectList() const { return m_projectList; }
    const QList<TemplateEntry> &priceTemplates() const { return m_priceTemplates; }
    int slotDuration() const { return m_slotDuration; }
    int minBookingCount() const { return m_minBookingCount; }
    const QList<TimeSlot> &timeSlots() const { return m_timeSlots; }

    // ---- Shown day

    const QString &selectedDate() const { return m_selectedDate; }
    // Another day: what was known of the day shown until now is put away
    // (its bookings, and the answers still on their way for it).
    void setSelectedDate(const QString &date);
    const QList<WeekModel> &weekDays() const { return m_weekDays; }
    const QList<GroundRow> &groundList() const { return m_groundList; }
    // The current project's grounds have arrived (an empty groundList() then
    // means the project has none the grid can show, not that they are on their
    // way).
    bool isGroundListLoaded() const { return m_groundsLoaded; }
    const QList<LockRecord> &occupyList() const { return m_occupyList; }
    const QList<OrderRecord> &orderList() const { return m_orderList; }
    // The bookings of the shown day and project have arrived; until then no
    // cell can be chosen (it could be booked already).
    bool isDayLoaded() const { return m_dayLoaded; }

    // ---- The grid: rows are groundList(), columns timeSlots()

    int rowCount() const { return m_grid.rowCount(); }
    int columnCount() const { return m_grid.columnCount(); }
    // The clock read once for a pass over the grid.
    CellMoment cellMoment() const;
    // Everything a view shows of one cell; cheap (no scan of the day).
    CellInfo cell(int row, int column, const CellMoment &moment) const;
    // The cell of a ground and a slot start, when both are on the grid.
    std::optional<CellInfo> cellAt(const QString &groundId, const QString &time, const CellMoment &moment) const;
    // The order that covers a cell (the last of the day's that does).
    std::optional<OrderRecord> coveringOrder(int row, int column) const;
    // The price text of a ground's slot ("￥" and two decimals, or "￥").
    QString getSelItemString(const QString &groundId, const QString &time) const;
    const BookingGrid &grid() const { return m_grid; }

    // A tap on a cell: the selection rules, then the views of the selection
    // are told. Nothing for a cell that cannot be tapped.
    void tapCell(int row, int column);

    // ---- Selection and order card

    const QList<SelectionItem> &selectedSlots() const { return m_selectedSlots; }
    // The selection's total with two decimals.
    QString calculatePrice() const;
    bool orderInfoVisible() const { return m_orderCard.visible; }
    const QString &orderInfoName() const { return m_orderCard.name; }
    const QString &orderInfoMobile() const { return m_orderCard.mobile; }
    const QString &orderInfoStatus() const { return m_orderCard.status; }
    // The order the card's "查看详情" shows: the first selected item's, when it
    // is a booked one; nothing otherwise (the card is hidden then too).
    std::optional<OrderRecord> detailOrder() const { return OperateRules::detailOrder(m_selectedSlots); }
    // The selected slots as text ("A：08:00 - 08:30、08:30 - 09:00").
    std::optional<QString> getSelectGrounds() const;

    // ---- Page frame

    const QList<OperateButtonModel> &operateButtons() const { return m_operateButtons; }
    void setOperateButtonTap(int index, std::function<void()> onTap);
    const QList<LegendEntry> &statusLegend() const { return statusLegendEntries(); }
    bool drawerOpen() const { return m_drawerOpen; }
    int drawerIndex() const { return m_drawerIndex; }
    int previousDrawerIndex() const { return m_previousDrawerIndex; }
    void setDrawerOpen(bool open);
    void setDrawerIndex(int index);
    void setPreviousDrawerIndex(int index);
    void closeDrawer() { setDrawerOpen(false); }

    // ---- What the operation buttons do to the state

    // Whether the button titled `title` responds to the selection.
    bool checkButtonAvailable(const QString &title) const;
    // "预约": below the project's minimum a warning and false; else the booking
    // form starts empty and its drawer opens.
    bool openBookingForm();
    // "固付" (drawer 7) and "固订" (drawer 8): the fixed-booking form starts
    // empty and its drawer opens.
    void openFixedBookingForm(int drawer);
    // "加时": no count chosen yet.
    void clearExtendCount();
    // The question of "取消" ("是否取消A08:00-10:00的预约?").
    std::optional<QString> cancelPrompt() const;
    double cellWidth() const { return 100; }
    ScrollOffset projectTabScroll;
    ScrollOffset headerScroll;
    ScrollOffset gridHorizontalScroll;
    ScrollOffset groundColumnScroll;
    ScrollOffset gridVerticalScroll;

    // ---- Form state

    const QString &customerTypeLabel() const { return m_customerTypeLabel; }
    TextController nameInput;
    TextController mobileInput;
    TextController priceInput;
    TextController remarkInput;
    const QList<PaymentOption> &paymentOptions() const { return m_paymentOptions; }
    // Choosing paymentOptions()[index].
    void choosePaymentOption(int index);
    const QString &paymentLabel() const { return m_paymentLabel; }
    const QString &selectedPayId() const { return m_selectedPayId; }
    const QString &priceUnit() const { return m_priceUnit; }
    const QList<CustomerModel> &customerList() const { return m_customerList; }
    TextController memberSearchInput;
    CustomerModel selectedCustomer;
    const QString &selectedCustomerId() const { return m_selectedCustomerId; }
    const QString &selectedCardId() const { return m_selectedCardId; }
    const QString &selectedCardTypeId() const { return m_selectedCardTypeId; }
    const QList<CardOption> &cardOptions() const { return m_cardOptions; }
    const QString &cardLabel() const { return m_cardLabel; }
    const QString &cardBalanceText() const { return m_cardBalanceText; }
    const QString &cardValidDate() const { return m_cardValidDate; }
    const QList<WeekdayOption> &weekdayOptions() const { return m_weekdayOptions; }
    const QString &batchStartDate() const { return m_batchStartDate; }
    const QString &batchEndDate() const { return m_batchEndDate; }
    const QList<BookingOption> &batchGroundOptions() const { return m_batchGroundOptions; }
    void chooseBatchGround(int index);
    const QString &batchGroundName() const { return m_batchGroundName; }
    const QString &batchGroundId() const { return m_batchGroundId; }
    const QList<BookingOption> &batchStartOptions() const { return m_batchStartOptions; }
    const QList<BookingOption> &batchEndOptions() const { return m_batchEndOptions; }
    // A start offers as ends only the column ends after it; an end chosen
    // before that is no longer after the start is unchosen.
    void chooseBatchStartTime(int index);
    void chooseBatchEndTime(int index);
    const QString &batchStartTime() const { return m_batchStartTime; }
    const QString &batchEndTime() const { return m_batchEndTime; }
    TextController checkoutPriceInput;
    TextController checkoutRemarkInput;
    const QString &extendCountLabel() const { return m_extendCountLabel; }
    int extendCount() const { return m_extendCount; }
    const QList<SelectionItem> &extendSlots() const { return m_extendSlots; }

    // ---- The booking forms: opening them, the member picker, their choices and sending

    // "会员" or "非会员" in the booking form.
    void chooseCustomerType(const QString &label);
    // "选择会员": the picker takes the form's place in the drawer.
    void openMemberPicker();
    // A press on row `index` of the picker (or its radio) marks that row alone.
    void tapCustomerRow(int index);
    // "确定": the marked member goes into the form that opened the picker.
    void confirmMemberPicker();
    // "取消" or the picker's close icon: the whole side drawer closes.
    void cancelMemberPicker();
    // The chosen member's cards.
    void getCustomerCardList();
    void chooseCard(int index);
    // The "会员卡" row of the booking form and of the fixed-booking forms.
    bool bookingCardRowShown() const;
    bool fixedCardRowShown() const;
    void toggleWeekday(int index);
    // The range calendar's choice: one day leaves the end "".
    void setBatchDateRange(const QString &start, const QString &end);
    // "直接付款" (pay) and "预定场地" of the booking form.
    void payAndBookingGround(bool pay = true);
    // "直接付款" of drawer 7 (pay) and "预订场地" of drawer 8.
    void batchBooking(bool pay = false);
    // "预订时段" of the booking form.
    QString bookedSlotsText() const;

    // ---- Operations on the selection (booking_operations_controller.cpp).
    // Each confirms `dialog` (the dialog it is sent from, or its content): on
    // the service's yes it closes that dialog, says so and reloads the day; a
    // refusal is shown and leaves the dialog; no answer shows nothing. A
    // second confirm while one is on its way is ignored.

    // Locks ("1") or unlocks ("0") the selected slots; the selection empties.
    void lockOrUnlockGround(const QString &status, const QObject *dialog);
    // A lock or unlock of the selection is on its way.
    bool isLockingSelection() const;
    // Locks ("1") or unlocks ("0") every column of a ground; the selection stays.
    void batchLockGrounds(const QString &groundId, const QString &status, const QObject *dialog);
    // The extension dialog's choice: 1 to 3 slots ("1场" … "3场"); 0 for none.
    void chooseExtendCount(int count);
    // Books the chosen number of slots after the selected order, when they
    // are free on the grid.
    void extendTime(const QObject *dialog);
    // The sum of extendSlots()' prices with two decimals.
    QString calculatePriceNew() const;
    // The selected order's fee and remark into the checkout inputs.
    void fillCheckoutInputs();
    void checkOut(const QObject *dialog);
    void cancelBooking(const QObject *dialog);

Q_SIGNALS:
    void projectsChanged();
    void timeSlotsChanged();
    void selectedDateChanged();
    void weekDaysChanged();
    void groundsChanged();
    void dayBookingsChanged();
    void selectionChanged(const QList<GridCell> &badgesChanged);
    void orderCardChanged();
    void drawerChanged();
    void formChanged();
    void customersChanged();
    void changed();

protected:
    void onInit() override;
    void clearAccountState() override;

private:
    // Sends an operation confirmed in `dialog`, once while it is on its way.
    // On the service's yes that dialog closes, the yes is shown, the day is
    // loaded again and `done` runs; a refusal is shown and keeps the dialog.
    void sendOperation(const QString &kind, const QString &path, const FormData &body, const QObject *dialog,
        std::function<void()> done);
    // Links the four scroll positions of the grid in two pairs.
    void initialController();
    void resetState();
    // The project of `id` becomes the current one; another project than the
    // current puts away the grounds and the day shown for the one before.
    void setCurrentProjectId(const QString &id);
    // Puts away the shown day's bookings (and with `grounds` the grounds)
    // and drops the answers still on their way for them.
    void forgetShownDay(bool grounds);
    const ProjectRecord *currentProject() const;
    // The projects of an answer, when it has them (loadProjectList).
    void applyProjects(const std::optional<BaseEntity> &reply);
    void buildWeekStrip();
    void setTimeSlots(const QList<TimeSlot> &slots);
    // The end times the fixed-booking forms offer for the chosen start.
    void refreshBatchEndOptions();
    void setGroundList(const QList<GroundRow> &grounds);
    void refreshWholeGroundLocks();
    void setSelectedSlots(const QList<SelectionItem> &items);
    void clearChosenCard();
    // The member, card and payment of the last form are forgotten, the
    // payment methods asked again and the shared inputs emptied.
    void resetFormCustomer();
    // The specific signal, then changed().
    void tell(void (BookingController::*signal)());

    QString m_currentProjectId;
    QList<ProjectRecord> m_projectList;
    QList<TemplateEntry> m_priceTemplates;
    int m_slotDuration = 0;
    int m_minBookingCount = 0;
    QList<TimeSlot> m_timeSlots;

    QString m_selectedDate;
    QList<WeekModel> m_weekDays;
    QList<GroundRow> m_groundList;
    bool m_groundsLoaded = false;
    QList<LockRecord> m_occupyList;
    QList<OrderRecord> m_orderList;
    bool m_dayLoaded = false;
    BookingGrid m_grid;

    QList<SelectionItem> m_selectedSlots;
    OrderCard m_orderCard;

    QList<OperateButtonModel> m_operateButtons;
    bool m_drawerOpen = false;
    int m_drawerIndex = 0;
    int m_previousDrawerIndex = 0;

    QString m_customerTypeLabel;
    QList<PaymentOption> m_paymentOptions;
    QString m_paymentLabel;
    QString m_selectedPayId;
    QString m_priceUnit;
    QList<CustomerModel> m_customerList;
    QString m_selectedCustomerId;
    QString m_selectedCardId;
    QString m_selectedCardTypeId;
    QList<CardOption> m_cardOptions;
    QString m_cardLabel;
    QString m_cardBalanceText;
    QString m_cardValidDate;
    QList<WeekdayOption> m_weekdayOptions;
    QString m_batchStartDate;
    QString m_batchEndDate;
    QList<BookingOption> m_batchGroundOptions;
    QString m_batchGroundName;
    QString m_batchGroundId;
    QList<BookingOption> m_batchStartOptions;
    QList<BookingOption> m_batchEndOptions;
    QString m_batchStartTime;
    QString m_batchEndTime;
    QString m_extendCountLabel;
    int m_extendCount = 0;
    QList<SelectionItem> m_extendSlots;
    // Whose cards cardOptions holds.
    QString m_cardOptionsCustomerId;
};
