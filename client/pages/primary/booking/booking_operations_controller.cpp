#include "pages/primary/booking/booking_controller.h"

#include "api/network_tool.h"
#include "common/feedback.h"

// The operations on the selection: locks, extension, checkout and cancel.

namespace {

const QString kSelectionLock = QStringLiteral("selectionLock");
const QString kGroundLock = QStringLiteral("groundLock");
const QString kExtendTime = QStringLiteral("extendTime");
const QString kCheckOut = QStringLiteral("checkOut");
const QString kCancelBooking = QStringLiteral("cancelBooking");

// The order of the selection's first item, when it is a booked one.
const OrderRecord *selectedOrder(const QList<SelectionItem> &selection)
{
    if (selection.isEmpty() || !selection.first().info)
        return nullptr;
    return &*selection.first().info;
}

} // namespace

void BookingController::sendOperation(
    const QString &kind, const QString &path, const FormData &body, const QObject *dialog, std::function<void()> done)
{
    auto handler = command(
        kind, [this, sender = CommandDialog(dialog), done = std::move(done)](std::optional<BaseEntity> reply) {
            if (!accepted(reply))
                return;
            sender.close();
            Feedback::success(reply->message());
            getGroundOrderInfo();
            done();
        });
    if (!handler)
        return;
    NetworkTool::instance().post(path, body, this, std::move(*handler));
}

void BookingController::lockOrUnlockGround(const QString &status, const QObject *dialog)
{
    const std::optional<FormData> body = OperationRules::selectionLockBody(
        m_selectedSlots, m_selectedDate, status, m_currentProjectId, m_slotDuration);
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
    const std::optional<FormData> body = OperationRules::groundLockBody(
        groundId, m_timeSlots, m_selectedDate, status, m_currentProjectId, m_slotDuration);
    if (!body)
        return;
    sendOperation(kGroundLock, QStringLiteral("/booking/venue_lock"), *body, dialog, [] {});
}

void BookingController::chooseExtendCount(int count)
{
    count = count >= 1 && count <= 3 ? count : 0;
    const QString label = count == 0 ? QString() : QStringLiteral("%1场").arg(count);
    if (count == m_extendCount && label == m_extendCountLabel)
        return;
    m_extendCount = count;
    m_extendCountLabel = label;
    tell(&BookingController::formChanged);
}

void BookingController::extendTime(const QObject *dialog)
{
    const OrderRecord *order = selectedOrder(m_selectedSlots);
    if (m_extendCount == 0 || !order)
        return;
    const SelectionItem last = m_selectedSlots.last();
    // Each added slot must be a free column of the grid as last loaded: not
    // past closing time, nor wrapped past midnight to the start of the day.
    const std::optional<QStringList> times = OperationRules::extensionTimes(last.time, m_extendCount, m_slotDuration);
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
    if (commands().isBusy(kExtendTime))
        return;
    m_extendSlots = OperationRules::extensionSlots(last, *times, m_selectedDate,
        [this](const QString &ground, const QString &time) { return getSelItemString(ground, time); });
    tell(&BookingController::formChanged);
    const FormData body = OperationRules::extensionBody(
        *order, m_selectedSlots.first().ground, m_currentProjectId, m_selectedDate, m_extendSlots, m_slotDuration);
    sendOperation(kExtendTime, QStringLiteral("/booking/single_booking"), body, dialog, [this] {
        setSelectedSlots({});
        m_extendSlots.clear();
        tell(&BookingController::formChanged);
    });
}

QString BookingController::calculatePriceNew() const
{
    return OperationRules::calculatePriceNew(m_extendSlots);
}

void BookingController::fillCheckoutInputs()
{
    const OrderRecord *order = selectedOrder(m_selectedSlots);
    checkoutRemarkInput.setText(order ? OperationRules::orderText(*order, "remark") : QString());
    checkoutPriceInput.setText(order ? OperationRules::orderText(*order, "realPrice") : QString());
}

void BookingController::checkOut(const QObject *dialog)
{
    const OrderRecord *order = selectedOrder(m_selectedSlots);
    if (!order)
        return;
    if (checkoutPriceInput.text().isEmpty()) {
        Feedback::warning(OperationRules::kEnterFee);
        return;
    }
    const FormData body = OperationRules::checkoutBody(*order, checkoutPriceInput.text(), checkoutRemarkInput.text());
    sendOperation(kCheckOut, QStringLiteral("/booking/checking_out"), body, dialog, [this] { setSelectedSlots({}); });
}

void BookingController::cancelBooking(const QObject *dialog)
{
    const OrderRecord *order = selectedOrder(m_selectedSlots);
    if (!order)
        return;
    sendOperation(kCancelBooking, QStringLiteral("/booking/cancel_booking"), OperationRules::cancelBody(*order), dialog,
        [this] { setSelectedSlots({}); });
}
