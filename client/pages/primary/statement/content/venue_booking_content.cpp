/*
 * Builds the venue-booking statement body as a StatementPanel wired to the controller. The status
 * select reads its face from the booking filter, and each option sets both the label and the
 * status code. The rows come from the controller's booking list through StatementRules. A row's
 * "取消" link asks the cancel question before handing a copy of that row's record to cancelBooking.
 */
#include "pages/primary/statement/content/venue_booking_content.h"

#include "pages/primary/statement/content/statement_panel.h"
#include "pages/primary/statement/statement_controller.h"
#include "pages/primary/statement/statement_logic.h"

#include <QPointer>

#include <memory>

namespace {

// Ignores a row index outside the rows held now. Otherwise it asks the cancel question over
// `context`; the command callback receives the dialog's close function and passes it to
// cancelBooking together with the copied record.
void onBookingAction(StatementController *controller, QWidget *context, int row)
{
    const QList<BookingStatementModel> &rows = controller->venueBooking().rows();
    if (row < 0 || row >= rows.size())
        return;
    // A copy: a reload meanwhile changes nothing of what is cancelled.
    const BookingStatementModel record = rows.at(row);
    confirmStatementCommand(StatementRules::cancelBookingQuestion(), context,
        [controller, record](std::function<void()> close) { controller->cancelBooking(record, std::move(close)); });
}

} // namespace

QWidget *buildVenueBookingStatementContent(StatementController *controller)
{
    StatementPanel::Params params;
    params.controller = controller;
    params.which = StatementList::VenueBooking;
    params.title = QStringLiteral("订场报表");
    params.selectPlaceholder = QStringLiteral("状态");
    params.selectValue = [controller] { return controller->venueBooking().filter().statusLabel; };
    params.selectItems = [controller] {
        QList<SelectItem> items;
        for (const auto &option : StatementRules::bookingStatusOptions()) {
            items.append(buttonItem([controller](const QString &text) { controller->setVenueBookingStatusLabel(text); },
                option.first, [controller, code = option.second] { controller->chooseBookingStatus(code); }));
        }
        return items;
    };
    params.rows = [controller] { return StatementRules::rows(controller->venueBooking().rows()); };
    // The panel opens the confirmation over its window; it exists once the
    // links do.
    auto panelHolder = std::make_shared<QPointer<QWidget>>();
    // The shared holder lets this lambda, built before the panel exists, reach the panel once it
    // is set below. The QPointer empties if the panel is deleted, and a link then does nothing.
    params.onAction = [controller, panelHolder](int row, const QString &) {
        if (*panelHolder)
            onBookingAction(controller, *panelHolder, row);
    };
    auto *panel = new StatementPanel(std::move(params));
    panel->setObjectName(QStringLiteral("venueBookingPanel"));
    *panelHolder = panel;
    return panel;
}
