// BookingController's part for the operations on the selection: locks,
// extension, checkout and cancel.

#include "pages/primary/booking/booking_controller.h"

#include "common/feedback.h"

namespace {

// Each kind names one command both for sendCommand and for commands().isBusy. So
// isLockingSelection reads the state of what lockOrUnlockGround sends, and extendTime checks its
// own kind.
const QString kSelectionLock = QStringLiteral("selectionLock");
const QString kGroundLock = QStringLiteral("groundLock");
const QString kExtendTime = QStringLiteral("extendTime");
const QString kCheckOut = QStringLiteral("checkOut");
const QString kCancelBooking = QStringLiteral("cancelBooking");

// The order of the selection's first item, when it is a booked one.
const OrderRecord *selectedOrder(const QList<SelectionItem> &selection)
{
    // Only the first item is looked at. A selection whose first item is free gives nullptr even
    // when later items are booked.
    if (selection.isEmpty() || !selection.first().info)
        return nullptr;
    return &*selection.first().info;
}

} // namespace

void BookingController::sendOperation(
    const QString &kind, const QString &path, const FormData &body, const QObject *dialog, std::function<void()> done)
{
    // The callback handed to sendCommand reloads the ground order info first, then runs `done`
    // when one was given. An empty std::function is skipped.
    sendCommand(kind, path, body, CommandDialog(dialog), [this, done = std::move(done)] {
        getGroundOrderInfo();
        if (done)
            done();
    });
}

void BookingController::lockOrUnlockGround(const QString &status, const QObject *dialog)
{
    // An empty selection gives no body, so nothing is sent and the selection stays. After the
    // command, the selection is emptied.
    const std::optional<FormData> body = OperationRules::selectionLockBody(
        m_state.selectedSlots, m_state.selectedDate, status, m_state.currentProjectId, m_state.slotDuration);
    if (!body)
        return;
    sendOperation(kSelectionLock, QStringLiteral("/booking/multiple_venue_lock"), *body, dialog,
        [this] { setSelectedSlots({}); });
}

bool BookingController::isLockingSelection() const
{
    return commands().isBusy(kSelectionLock);
}

void BookingController::batchLockGrounds(const QString &groundId, const QString &status, const QObject *dialog)
{
    // Every column of the day is sent, whatever stands on it. With no `done`, the selection is
    // left as it was.
    const std::optional<FormData> body = OperationRules::groundLockBody(
        groundId, m_state.timeSlots, m_state.selectedDate, status, m_state.currentProjectId, m_state.slotDuration);
    if (!body)
        return;
    sendOperation(kGroundLock, QStringLiteral("/booking/venue_lock"), *body, dialog, {});
}

void BookingController::clearExtendCount()
{
    m_state.extendCountLabel.clear();
    m_state.extendCount = 0;
    Q_EMIT extensionChanged();
}

void BookingController::chooseExtendCount(int count)
{
    // Any count outside 1..3 becomes 0 with an empty label; for example, 5 gives 0 and "". The
    // signal fires only when the count or label actually changes.
    count = count >= 1 && count <= 3 ? count : 0;
    const QString label = count == 0 ? QString() : QStringLiteral("%1场").arg(count);
    if (count == m_state.extendCount && label == m_state.extendCountLabel)
        return;
    m_state.extendCount = count;
    m_state.extendCountLabel = label;
    Q_EMIT extensionChanged();
}

void BookingController::extendTime(const QObject *dialog)
{
    const OrderRecord *order = selectedOrder(m_state.selectedSlots);
    if (m_state.extendCount == 0 || !order)
        return;
    // The extension goes after the last selected item on that item's ground, while the order
    // extended is that of the first item.
    const SelectionItem last = m_state.selectedSlots.last();
    // Each added slot must be a free column of the grid as last loaded: not
    // past closing time, nor wrapped past midnight to the start of the day.
    const std::optional<QStringList> times
        = OperationRules::extensionTimes(last.time, m_state.extendCount, m_state.slotDuration);
    // `fit` starts false when extensionTimes refused, for example from 22:00 at 60 minutes with
    // count 2. Each added time must also be a column of the grid (cellAt gives a value) and show
    // as Free. A past free slot shows Expired, so it fails too.
    bool fit = times.has_value();
    const CellMoment moment = cellMoment();
    for (const QString &time : times.value_or(QStringList())) {
        const std::optional<CellInfo> cell = cellAt(last.ground, time, moment);
        fit = fit && cell && cell->shown == CellStatus::Free;
    }
    if (!fit) {
        Feedback::error(OperationRules::kSlotsUnfit);
        return;
    }
    // The busy check comes after the fit check, so an unfit request still reports its error while
    // an extension is in flight. A busy one returns without touching extendSlots.
    if (commands().isBusy(kExtendTime))
        return;
    // Each added slot is priced by getSelItemString for its cell. The views are told before the
    // request goes out, and the done callback clears the slots and tells them again.
    m_state.extendSlots = OperationRules::extensionSlots(last, *times, m_state.selectedDate,
        [this](const QString &ground, const QString &time) { return getSelItemString(ground, time); });
    Q_EMIT extensionChanged();
    const FormData body = OperationRules::extensionBody(*order, m_state.selectedSlots.first().ground,
        m_state.currentProjectId, m_state.selectedDate, m_state.extendSlots, m_state.slotDuration);
    sendOperation(kExtendTime, QStringLiteral("/booking/single_booking"), body, dialog, [this] {
        setSelectedSlots({});
        m_state.extendSlots.clear();
        Q_EMIT extensionChanged();
    });
}

QString BookingController::calculatePriceNew() const
{
    return OperationRules::calculatePriceNew(m_state.extendSlots);
}

void BookingController::fillCheckoutInputs()
{
    const OrderRecord *order = selectedOrder(m_state.selectedSlots);
    // Fields the order lacks fill the inputs with "".
    checkoutRemarkInput.setText(order ? OperationRules::orderText(order->sent.remark()) : QString());
    checkoutPriceInput.setText(order ? OperationRules::orderText(order->sent.realPrice()) : QString());
}

void BookingController::checkOut(const QObject *dialog)
{
    const OrderRecord *order = selectedOrder(m_state.selectedSlots);
    if (!order)
        return;
    // The fee must be given, while the remark may stay empty.
    if (checkoutPriceInput.text().isEmpty()) {
        Feedback::warning(OperationRules::kEnterFee);
        return;
    }
    const FormData body = OperationRules::checkoutBody(*order, checkoutPriceInput.text(), checkoutRemarkInput.text());
    sendOperation(kCheckOut, QStringLiteral("/booking/checking_out"), body, dialog, [this] { setSelectedSlots({}); });
}

void BookingController::cancelBooking(const QObject *dialog)
{
    const OrderRecord *order = selectedOrder(m_state.selectedSlots);
    if (!order)
        return;
    // Like checkout, the body names the order by its order id and pay id, and the selection is
    // emptied afterwards.
    sendOperation(kCancelBooking, QStringLiteral("/booking/cancel_booking"), OperationRules::cancelBody(*order), dialog,
        [this] { setSelectedSlots({}); });
}
