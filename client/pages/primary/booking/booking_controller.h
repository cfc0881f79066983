#pragma once

#include "common/text_controller.h"
#include "model/operate_button_model.h"
#include "model/week_model.h"
#include "pages/primary/booking/booking_form_controller.h"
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

// The booking page's state: the projects and the chosen one, its slots, the
// shown day with its week strip, the project's grounds with the day's locks
// and orders laid out as the grid, the selection and the order card, which
// side drawer is open, with the extension and checkout of a booked order;
// its forms are a part of it (forms()). How far the views are scrolled is
// theirs.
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
// - extensionChanged: the extension dialog's count and slots;
// - orderCardChanged, drawerChanged, selectedDateChanged, weekDaysChanged:
//   what their names say.
//
// The projects, a project's grounds and the payment methods come from the
// venue catalogue, which the other sections share; what booking makes of
// them (the current project, the grid's rows, the forms' payment choices) is
// its own.
class BookingController : public Controller {
    Q_OBJECT
public:
    BookingController();

    // ---- Loads

    // Starts, without waiting for any: the projects (and after them the
    // grounds and the day's bookings), the week strip, and the forms' payment
    // methods and member list.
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
    // The current project's grounds (those its pricing lists), then, once the
    // service has answered, the day's bookings. Nothing while no project is
    // current.
    void loadGroundList();
    // The shown day's locks and orders. Nothing while no project is current.
    void getGroundOrderInfo();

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

    const QString &currentProjectId() const { return m_state.currentProjectId; }
    const QList<ProjectRecord> &projectList() const { return m_state.projectList; }
    const QList<TemplateEntry> &priceTemplates() const { return m_state.priceTemplates; }
    int slotDuration() const { return m_state.slotDuration; }
    int minBookingCount() const { return m_state.minBookingCount; }
    const QList<TimeSlot> &timeSlots() const { return m_state.timeSlots; }

    // ---- Shown day

    const QString &selectedDate() const { return m_state.selectedDate; }
    // Another day: what was known of the day shown until now is put away
    // (its bookings, and the answers still on their way for it).
    void setSelectedDate(const QString &date);
    const QList<WeekModel> &weekDays() const { return m_state.weekDays; }
    const QList<GroundRow> &groundList() const { return m_state.groundList; }
    // The current project's grounds have arrived (an empty groundList() then
    // means the project has none the grid can show, not that they are on their
    // way).
    bool isGroundListLoaded() const { return m_state.groundsLoaded; }
    const QList<LockRecord> &occupyList() const { return m_state.occupyList; }
    const QList<OrderRecord> &orderList() const { return m_state.orderList; }
    // The bookings of the shown day and project have arrived; until then no
    // cell can be chosen (it could be booked already).
    bool isDayLoaded() const { return m_state.dayLoaded; }

    // ---- The grid: rows are groundList(), columns timeSlots()

    int rowCount() const { return m_state.grid.rowCount(); }
    int columnCount() const { return m_state.grid.columnCount(); }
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
    const BookingGrid &grid() const { return m_state.grid; }

    // A tap on a cell: the selection rules, then the views of the selection
    // are told. Nothing for a cell that cannot be tapped.
    void tapCell(int row, int column);

    // ---- Selection and order card

    const QList<SelectionItem> &selectedSlots() const { return m_state.selectedSlots; }
    // The selection's total with two decimals.
    QString calculatePrice() const;
    bool orderInfoVisible() const { return m_state.orderCard.visible; }
    const QString &orderInfoName() const { return m_state.orderCard.name; }
    const QString &orderInfoMobile() const { return m_state.orderCard.mobile; }
    const QString &orderInfoStatus() const { return m_state.orderCard.status; }
    // The order the card's "查看详情" shows: the first selected item's, when it
    // is a booked one; nothing otherwise (the card is hidden then too).
    std::optional<OrderRecord> detailOrder() const { return OperateRules::detailOrder(m_state.selectedSlots); }
    // The selected slots as text ("A：08:00 - 08:30、08:30 - 09:00").
    std::optional<QString> getSelectGrounds() const;

    // ---- Page frame

    // The titles are fixed and the taps are the page's (it gives them when it
    // is built): neither belongs to an account, so a sign-out keeps them.
    const QList<OperateButtonModel> &operateButtons() const { return m_operateButtons; }
    void setOperateButtonTap(int index, std::function<void()> onTap);
    const QList<LegendEntry> &statusLegend() const { return statusLegendEntries(); }
    bool drawerOpen() const { return m_state.drawerOpen; }
    int drawerIndex() const { return m_state.drawerIndex; }
    int previousDrawerIndex() const { return m_state.previousDrawerIndex; }
    void setDrawerOpen(bool open);
    void setDrawerIndex(int index);
    void setPreviousDrawerIndex(int index);
    void closeDrawer() { setDrawerOpen(false); }

    // ---- What the operation buttons do to the state

    // Whether the button titled `title` responds to the selection.
    bool checkButtonAvailable(const QString &title) const;
    // The booking form, the fixed-booking forms and the member picker.
    BookingFormController &forms() { return m_forms; }
    const BookingFormController &forms() const { return m_forms; }
    // "加时": no count chosen yet.
    void clearExtendCount();
    // The question of "取消" ("是否取消A08:00-10:00的预约?").
    std::optional<QString> cancelPrompt() const;

    // ---- Checkout and extension inputs

    // Emptied with the rest of the account's state at a sign-out, as the
    // forms' inputs are.
    TextController checkoutPriceInput {this};
    TextController checkoutRemarkInput {this};
    const QString &extendCountLabel() const { return m_state.extendCountLabel; }
    int extendCount() const { return m_state.extendCount; }
    const QList<SelectionItem> &extendSlots() const { return m_state.extendSlots; }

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
    void extensionChanged();

protected:
    void onInit() override;

private:
    friend class BookingFormController;

    // A form opens drawer `index`.
    void openDrawer(int index);
    // A booking of the selection went through: the drawer closes, the day is
    // loaded again, and the selection and the extension's slots empty.
    void bookingSent();
    // Sends an operation confirmed in `dialog`, once while it is on its way
    // (sendCommand); on the service's yes the day is loaded again, then
    // `done` runs.
    void sendOperation(const QString &kind, const QString &path, const FormData &body, const QObject *dialog,
        std::function<void()> done);
    // The project of `id` becomes the current one; another project than the
    // current puts away the grounds and the day shown for the one before.
    void setCurrentProjectId(const QString &id);
    // Puts away the shown day's bookings (and with `grounds` the grounds)
    // and drops the answers still on their way for them.
    void forgetShownDay(bool grounds);
    const ProjectRecord *currentProject() const;
    // The catalogue's projects, just taken in (loadProjectList).
    void applyProjects(const QList<ProjectRecord> &projects);
    // The catalogue's grounds of `projectId`, just taken in: those the
    // current project's pricing lists become the rows.
    void applyGrounds(const QString &projectId);
    void buildWeekStrip();
    void setTimeSlots(const QList<TimeSlot> &slots);
    void setGroundList(const QList<GroundRow> &grounds);
    void refreshWholeGroundLocks();
    void setSelectedSlots(const QList<SelectionItem> &items);

    // Everything the page holds for the account signed in but its inputs and
    // its forms.
    struct State {
        QString currentProjectId;
        QList<ProjectRecord> projectList;
        QList<TemplateEntry> priceTemplates;
        int slotDuration = 0;
        int minBookingCount = 0;
        QList<TimeSlot> timeSlots;

        QString selectedDate = SlotRules::today();
        QList<WeekModel> weekDays;
        QList<GroundRow> groundList;
        bool groundsLoaded = false;
        QList<LockRecord> occupyList;
        QList<OrderRecord> orderList;
        bool dayLoaded = false;
        BookingGrid grid;

        QList<SelectionItem> selectedSlots;
        OrderCard orderCard;

        bool drawerOpen = false;
        int drawerIndex = 0;
        int previousDrawerIndex = 0;

        QString extendCountLabel;
        int extendCount = 0;
        QList<SelectionItem> extendSlots;
    };
    State m_state;
    QList<OperateButtonModel> m_operateButtons = OperateRules::buttons();
    BookingFormController m_forms {this};
};
