/*
 * Builds the fixed-booking form and its two footers out of rows, several of them shared from
 * BookingFormParts. Each row takes its first values from the controller's forms() and sends every
 * choice back through a forms() call. Through following(), each row rewrites itself when the
 * matching BookingFormController signal fires, so a widget never changes its own value; it waits
 * for the controller. The two public views differ only in object name. The two footers differ only
 * in their send button, which calls batchBooking with true to pay at once or false to book.
 */
#include "pages/primary/booking/popup/static_payment_pop_view.h"

#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/booking/popup/booking_form_parts.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/common_button.h"
#include "widget/common_select_button.h"
#include "widget/common_text_field.h"
#include "widget/form_customer_widget.h"
#include "widget/kit_flyout.h"
#include "widget/kit_painting.h"
#include "widget/single_date_calendar.h"
#include "widget/square_check_box.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <memory>

using namespace BookingFormParts;

namespace {

// This one label width is passed to every row, the shared BookingFormParts rows included, so all
// fields start at the same x.
constexpr int kLabelWidth = 75;
const QColor kPayGreen = KitTheme::payConfirm;

QWidget *row(const QString &label, const QList<QWidget *> &children)
{
    return new FormCustomerWidget({.label = label, .labelWidth = kLabelWidth, .children = {spaced(children)}});
}

QWidget *customerRow(BookingController *c)
{
    auto *name = new CommonTextField(
        {.textController = &c->forms().nameInput, .placeholder = QStringLiteral("姓名"), .width = 190, .height = 30});
    name->setObjectName(QStringLiteral("bookingName"));
    // The mobile field takes only characters matching a single digit, up to 11 of them.
    auto *mobile = new CommonTextField({.textController = &c->forms().mobileInput,
        .placeholder = QStringLiteral("手机号"),
        .inputFormatters = {allowOnlyInputFormatter(QRegularExpression(QStringLiteral("[0-9]")))},
        .width = 190,
        .height = 30,
        .maxLength = 11});
    mobile->setObjectName(QStringLiteral("bookingMobile"));
    return row(QStringLiteral("客户信息"), {name, mobile, selectMemberButton(c)});
}

// Both date selects open the range calendar, from today on.
QWidget *dateRow(BookingController *c)
{
    const QPixmap calendar
        = kitImage(QStringLiteral("assets/images/calendar.png")).scaledToWidth(20, Qt::SmoothTransformation);
    const auto dateSelect = [c, calendar](const QString &value, const QString &placeholder, const QString &objectName) {
        // The select is its own calendar's anchor, known once it is made.
        auto anchor = std::make_shared<QPointer<CommonSelectButton>>();
        auto *select = new CommonSelectButton({.width = 178,
            .height = 30,
            .value = value,
            .placeholder = placeholder,
            .leadingImage = calendar,
            .onTap = [c, anchor] {
                // QPointer turns empty once the select is destroyed; a tap then opens nothing.
                if (!*anchor)
                    return;
                // The calendar opens on the controller's current range and hands a chosen pair to
                // setBatchDateRange. The selects' text changes only when dateRangeChanged comes
                // back.
                KitFlyout::open(*anchor,
                    showRangeDateCalendar(*anchor, c->forms().batchStartDate(), c->forms().batchEndDate(),
                        [c](const QString &start, const QString &end) { c->forms().setBatchDateRange(start, end); }));
            }});
        select->setObjectName(objectName);
        *anchor = select;
        return select;
    };
    CommonSelectButton *start
        = dateSelect(c->forms().batchStartDate(), QStringLiteral("开始日期"), QStringLiteral("batchStartDate"));
    CommonSelectButton *end
        = dateSelect(c->forms().batchEndDate(), QStringLiteral("结束日期"), QStringLiteral("batchEndDate"));
    auto *to = kitText(QStringLiteral("至"), TextStyles::captionMedium.in(KitTheme::textMuted));
    // Both selects re-read both dates on dateRangeChanged, so a range picked from either calendar
    // shows in both.
    return following(c, row(QStringLiteral("日期范围"), {start, to, end}), {&BookingFormController::dateRangeChanged},
        [c, start, end] {
            start->setValue(c->forms().batchStartDate());
            end->setValue(c->forms().batchEndDate());
        });
}

QWidget *weekdayRow(BookingController *c)
{
    // The seven weekdays are the controller's for good; only their ticks change.
    QList<QWidget *> boxes;
    QList<SquareCheckBox *> ticks;
    // Box i is bound to option i by position, so toggling and redrawing both rely on the option
    // list keeping its order.
    for (int i = 0; i < c->forms().weekdayOptions().size(); ++i) {
        const WeekdayOption &weekday = c->forms().weekdayOptions().at(i);
        auto *box = new SquareCheckBox(weekday.week, weekday.checked);
        box->setObjectName(QStringLiteral("weekday%1").arg(weekday.id));
        // The click is not applied to the box; toggleWeekday changes the option, and
        // weekdaysChanged sets the tick.
        QObject::connect(box, &QAbstractButton::clicked, box, [c, i] { c->forms().toggleWeekday(i); });
        boxes.append(box);
        ticks.append(box);
    }
    auto *weekdays = new FormCustomerWidget(
        {.label = QStringLiteral("选择星期"), .labelWidth = kLabelWidth, .children = {spaced(boxes, 14)}});
    return following(c, weekdays, {&BookingFormController::weekdaysChanged}, [c, ticks] {
        const QList<WeekdayOption> &options = c->forms().weekdayOptions();
        // The loop stops at the shorter of the two lists, so a size mismatch cannot index past
        // either.
        for (int i = 0; i < ticks.size() && i < options.size(); ++i)
            ticks.at(i)->setTicked(options.at(i).checked);
    });
}

QList<SelectItem> optionItems(const QList<BookingOption> &options, std::function<void(int)> choose)
{
    QList<SelectItem> list;
    for (int i = 0; i < options.size(); ++i)
        list.append(SelectItem {options.at(i).label, options.at(i).label, [choose, i] { choose(i); }});
    return list;
}

QWidget *groundRow(BookingController *c)
{
    // Each call builds the items from the controller's current options, so a refresh picks up
    // lists that changed after the row was made.
    const auto groundItems
        = [c] { return optionItems(c->forms().batchGroundOptions(), [c](int i) { c->forms().chooseBatchGround(i); }); };
    const auto startItems = [c] {
        return optionItems(c->forms().batchStartOptions(), [c](int i) { c->forms().chooseBatchStartTime(i); });
    };
    const auto endItems
        = [c] { return optionItems(c->forms().batchEndOptions(), [c](int i) { c->forms().chooseBatchEndTime(i); }); };
    auto *ground = new CommonSelectButton({.width = 190,
        .value = c->forms().batchGroundName(),
        .placeholder = QStringLiteral("预定场地"),
        .items = groundItems()});
    ground->setObjectName(QStringLiteral("batchGround"));
    auto *start = new CommonSelectButton({.width = 100,
        .value = c->forms().batchStartTime(),
        .placeholder = QStringLiteral("开始时间"),
        .items = startItems()});
    start->setObjectName(QStringLiteral("batchStartTime"));
    auto *end = new CommonSelectButton({.width = 100,
        .value = c->forms().batchEndTime(),
        .placeholder = QStringLiteral("结束时间"),
        .items = endItems()});
    end->setObjectName(QStringLiteral("batchEndTime"));
    QWidget *choices = row(QStringLiteral("选择场地"), {ground, start, end});
    // A ground change refreshes only the ground select; the time selects refresh on
    // batchTimesChanged. Both hooks are set on the same row widget, and the second call's result
    // is what the form receives.
    following(c, choices, {&BookingFormController::batchGroundChanged}, [=] {
        ground->setItems(groundItems());
        ground->setValue(c->forms().batchGroundName());
    });
    return following(c, choices, {&BookingFormController::batchTimesChanged}, [=] {
        start->setItems(startItems());
        start->setValue(c->forms().batchStartTime());
        end->setItems(endItems());
        end->setValue(c->forms().batchEndTime());
    });
}

QWidget *fixedForm(BookingController *c, const QString &objectName)
{
    auto *view = new QWidget;
    view->setObjectName(objectName);
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(20, 25, 20, 20);
    column->setSpacing(0);
    column->addWidget(customerRow(c));
    column->addWidget(dateRow(c));
    column->addWidget(weekdayRow(c));
    column->addWidget(groundRow(c));
    column->addWidget(paymentRow(c, kLabelWidth));
    // The card row is given the controller's fixedCardRowShown as its condition instead of a fixed
    // flag.
    column->addWidget(cardRow(c, kLabelWidth, [c] { return c->forms().fixedCardRowShown(); }));
    column->addWidget(priceRow(c, QStringLiteral("每场次费用"), kLabelWidth));
    column->addWidget(remarkRow(c, kLabelWidth, 120));
    column->addStretch(1);
    return view;
}

QWidget *fixedFooter(BookingController *c, bool pay)
{
    // Cancel only closes the drawer and sends nothing.
    auto *cancel = footerButton(QStringLiteral("取消"), 80, QColor(), [c] { c->setDrawerOpen(false); });
    cancel->setObjectName(QStringLiteral("cancelFormButton"));
    // The pay footer's button has the pay colour and calls batchBooking(true); the book footer's
    // button is blue and calls batchBooking(false).
    CommonButton *send = pay
        ? footerButton(QStringLiteral("直接付款"), 100, kPayGreen, [c] { c->forms().batchBooking(true); })
        : footerButton(QStringLiteral("预订场地"), 100, KitTheme::blue, [c] { c->forms().batchBooking(false); });
    send->setObjectName(pay ? QStringLiteral("batchPayButton") : QStringLiteral("batchBookButton"));
    return footerRow({cancel, send});
}

} // namespace

QWidget *staticPaymentPopView(BookingController *c)
{
    // Both forms read and write the same forms() state of c, so values typed in one show in the
    // other.
    return fixedForm(c, QStringLiteral("staticPaymentPopView"));
}

QWidget *staticPaymentPopView2(BookingController *c)
{
    return fixedForm(c, QStringLiteral("staticPaymentPopView2"));
}

QWidget *staticPaymentBottomWidget(BookingController *c)
{
    // The footer of the pay-at-once drawer.
    return fixedFooter(c, true);
}

QWidget *staticPaymentBottomWidget2(BookingController *c)
{
    // The footer of the booking drawer.
    return fixedFooter(c, false);
}
