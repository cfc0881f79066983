/*
 * Builds the row of controls above the booking grid: a date control (month label, calendar flyout,
 * "今天" and the week chevrons), a strip of day buttons, a box of operation buttons and an order
 * card, which BookingControlRow lays out side by side. Each part keeps a pointer to one
 * BookingController. It sends presses there through lambdas that capture that pointer, and it
 * redraws itself in a private refresh() tied to the controller's change signals and to
 * accountStateCleared. Each constructor also calls refresh() once, so the part shows the current
 * state at once. The strip and the box make their buttons when first needed and afterwards only
 * restyle, hide or show them, so keyboard focus survives a refresh.
 */
#include "pages/primary/booking/content/control_row.h"

#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/booking/slot_logic.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_data.h"
#include "widget/common_button.h"
#include "widget/gesture_tool.h"
#include "widget/kit_flyout.h"
#include "widget/kit_painting.h"
#include "widget/single_date_calendar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The strip makes this many day buttons when it is built, before the controller has sent any week.
constexpr int kDaysInWeek = 7;
constexpr int kDayButtonWidth = 50;
constexpr int kDayButtonHeight = 58;
constexpr int kDayGap = 10;
// Operation button size and gap; the box is sized from these as 4 * 60 + 3 * 10 = 270 wide, which
// fits four buttons a row.
constexpr int kOperateWidth = 60;
constexpr int kOperateHeight = 24;
constexpr int kOperateGap = 10;
// Text colour on the shown day, which is filled blue.
const QColor kNearWhite = KitTheme::dayStripFill;

// A thin chevron pointing left or right.
class Chevron : public QWidget {
public:
    // The size matches the chevron buttons (27 x 24). Mouse events pass through to the
    // CommonButton that holds this widget, so that button takes the press.
    Chevron(bool left, QWidget *parent = nullptr) : QWidget(parent), m_left(left)
    {
        setFixedSize(27, 24);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(KitTheme::frame, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = QRectF(rect()).center();
        // For a left chevron both ends sit 2.5 right of the centre and the tip 2.5 left of it.
        // With the centre at (13.5, 12) the path runs (16, 7) to (11, 12) to (16, 17), which draws
        // "<"; a right chevron flips the sign.
        const qreal dx = m_left ? 2.5 : -2.5;
        QPainterPath path;
        path.moveTo(c.x() + dx, c.y() - 5);
        path.lineTo(c.x() - dx, c.y());
        path.lineTo(c.x() + dx, c.y() + 5);
        painter.drawPath(path);
    }

private:
    bool m_left;
};

// Made without a parent; it gets one from the layout or widget it is placed in. It ignores the
// mouse, so a press reaches the button or gesture beneath it.
QLabel *styledLabel(const QString &text, const TextStyle &style)
{
    auto *label = new QLabel(text);
    applyTextStyle(label, style);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// Returns an empty text when the date cannot be read, which blanks the month label; a day in March
// 2023 gives "2023年03月", with the month padded to two digits.
QString monthText(const QString &date)
{
    const QDate day = SlotRules::readDate(date);
    if (!day.isValid())
        return QString();
    return QStringLiteral("%1年%2月").arg(day.year()).arg(day.month(), 2, 10, QLatin1Char('0'));
}

} // namespace

// ---- Date control

BookingDateControl::BookingDateControl(BookingController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("bookingDateControl"));
    // 58 high, like the week strip, the operation box and the order card, so the row lines them
    // up.
    setFixedSize(115, 58);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    m_month = styledLabel(QString(), TextStyles::bodyBold.in(KitTheme::frame));
    m_month->setObjectName(QStringLiteral("bookingMonthLabel"));
    top->addWidget(m_month);
    top->addStretch(1);
    auto *icon = new QLabel;
    icon->setObjectName(QStringLiteral("calendarFlyout"));
    const QPixmap calendar = kitImage(QStringLiteral("assets/images/calendar.png"));
    // If the image fails to load, the label stays empty but keeps its 20-pixel width, so the
    // layout does not shift.
    if (!calendar.isNull())
        icon->setPixmap(calendar.scaledToWidth(20, Qt::SmoothTransformation));
    icon->setFixedWidth(20);
    icon->setAccessibleName(QStringLiteral("选择日期"));
    m_calendar = icon;
    // The lambdas capture the controller, not this widget.
    BookingController *c = controller;
    // A tap opens the flyout anchored at the icon, starting at the controller's selected date; a
    // picked date goes to pickCalendarDate.
    GestureTool::wrap(icon, [c, icon] {
        KitFlyout::open(icon,
            showSingleDateCalendar(icon, c->selectedDate(), [c](const QString &date) { c->pickCalendarDate(date); }));
    });
    top->addWidget(icon);
    column->addLayout(top);
    column->addStretch(1);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    CommonButton::Params today;
    today.width = 50;
    today.height = 26;
    today.showBorder = true;
    today.borderSide = BorderSide {KitTheme::line, 1};
    today.backgroundColor = KitTheme::surface;
    today.child = styledLabel(QStringLiteral("今天"), TextStyles::captionMedium.in(KitTheme::frame));
    today.onPressed = [c] { c->showToday(); };
    auto *todayButton = new CommonButton(std::move(today));
    todayButton->setObjectName(QStringLiteral("bookingToday"));
    bottom->addWidget(todayButton);
    bottom->addStretch(1);

    auto *chevrons = new QWidget;
    chevrons->setObjectName(QStringLiteral("bookingWeekChevrons"));
    chevrons->setFixedSize(56, 26);
    // The selector is scoped to this object name, so the border and radius do not spread to the
    // chevron buttons and the divider inside.
    chevrons->setStyleSheet(QStringLiteral("QWidget#bookingWeekChevrons { border: 1px solid %1; border-radius: 4px; "
                                           "background: %2; }")
                                .arg(cssColor(KitTheme::line), cssColor(KitTheme::surface)));
    // Without this attribute, a plain QWidget does not paint its style-sheet background.
    chevrons->setAttribute(Qt::WA_StyledBackground);
    auto *chevronRow = new QHBoxLayout(chevrons);
    // The 1-pixel margins keep the buttons inside the border: 26 - 2 = 24, the chevron buttons'
    // height.
    chevronRow->setContentsMargins(1, 1, 1, 1);
    chevronRow->setSpacing(0);
    const auto chevronButton = [](bool left, std::function<void()> onPressed) {
        CommonButton::Params params;
        params.width = 27;
        params.height = 24;
        params.child = new Chevron(left);
        params.onPressed = std::move(onPressed);
        // Square corners, so the buttons meet the divider and the frame's rounded border draws the
        // outline.
        params.radius = 0;
        auto *button = new CommonButton(std::move(params));
        button->setObjectName(left ? QStringLiteral("bookingLastWeek") : QStringLiteral("bookingNextWeek"));
        // The chevron shows no text: the name says where it moves the strip.
        button->setAccessibleName(left ? QStringLiteral("上一周") : QStringLiteral("下一周"));
        return button;
    };
    chevronRow->addWidget(chevronButton(true, [c] { c->getLastWeek(); }));
    // A 1 x 14 divider, centred between the two chevrons.
    auto *bar = new QWidget;
    bar->setFixedSize(1, 14);
    bar->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(KitTheme::line)));
    chevronRow->addWidget(bar, 0, Qt::AlignVCenter);
    chevronRow->addWidget(chevronButton(false, [c] { c->getNextWeek(); }));
    bottom->addWidget(chevrons);
    column->addLayout(bottom);

    // The month follows the selected date and is redrawn when the account state is cleared.
    connect(controller, &BookingController::selectedDateChanged, this, &BookingDateControl::refresh);
    connect(controller, &Controller::accountStateCleared, this, &BookingDateControl::refresh);
    refresh();
}

void BookingDateControl::refresh()
{
    m_month->setText(monthText(m_controller->selectedDate()));
}

// ---- Week strip

BookingWeekStrip::BookingWeekStrip(BookingController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("bookingWeekStrip"));
    // 58 high, the height of one day button.
    setFixedHeight(kDayButtonHeight);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(kDayGap);
    // A week's buttons are made with the strip, so that they take their
    // place in Tab order before the grid, where the day is chosen first.
    while (m_days.size() < kDaysInWeek)
        addDay();
    connect(controller, &BookingController::weekDaysChanged, this, &BookingWeekStrip::refresh);
    connect(controller, &BookingController::selectedDateChanged, this, &BookingWeekStrip::refresh);
    connect(controller, &Controller::accountStateCleared, this, &BookingWeekStrip::refresh);
    refresh();
}

// Returns nullptr for an index out of range or a hidden button, so callers only get days the
// current week shows.
CommonButton *BookingWeekStrip::dayButton(int index) const
{
    return index >= 0 && index < m_days.size() && !m_days.at(index).button->isHidden() ? m_days.at(index).button
                                                                                       : nullptr;
}

// The index captured here is the button's place in the strip.
void BookingWeekStrip::addDay()
{
    const int index = int(m_days.size());
    auto *face = new QWidget;
    // The face ignores the mouse, so a press reaches the button.
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *column = new QVBoxLayout(face);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(0);
    Day day;
    day.weekday = styledLabel(QString(), TextStyles::captionBold);
    day.dayOfMonth = styledLabel(QString(), TextStyles::heading);
    column->addWidget(day.weekday, 0, Qt::AlignHCenter);
    column->addWidget(day.dayOfMonth, 0, Qt::AlignHCenter);
    CommonButton::Params params;
    params.width = kDayButtonWidth;
    params.height = kDayButtonHeight;
    params.child = face;
    // The shown day's button drops its border by taking it 0 wide.
    params.showBorder = true;
    BookingController *c = m_controller;
    // The press reads weekDays() when it happens, so it picks the day now shown at this place. The
    // bound check ignores a press after the week has shrunk below this index.
    params.onPressed = [c, index] {
        if (index < c->weekDays().size())
            c->selectDay(c->weekDays().at(index).date);
    };
    day.button = new CommonButton(std::move(params));
    day.button->setObjectName(QStringLiteral("weekDay%1").arg(index));
    m_row->addWidget(day.button);
    m_days.append(day);
}

// Adds buttons until there are as many as days, then restyles each one and hides the rest. With
// five days, buttons 5 and 6 hide and dayButton(5) returns nullptr.
void BookingWeekStrip::refresh()
{
    // The buttons stay: the one the keyboard works keeps the focus.
    const QList<WeekModel> &days = m_controller->weekDays();
    while (m_days.size() < days.size())
        addDay();
    for (int i = 0; i < m_days.size(); ++i) {
        const Day &day = m_days.at(i);
        if (i >= days.size()) {
            day.button->hide();
            continue;
        }
        const WeekModel &model = days.at(i);
        // The shown day is the one whose date text equals the controller's selected date.
        const bool shown = model.date == m_controller->selectedDate();
        const QColor textColor = shown ? kNearWhite : KitTheme::frame;
        day.weekday->setText(model.weekday);
        applyTextStyle(day.weekday, TextStyles::captionBold.in(textColor));
        day.dayOfMonth->setText(model.day);
        applyTextStyle(day.dayOfMonth, TextStyles::heading.in(textColor));
        day.button->setBackgroundColor(shown ? KitTheme::blue : KitTheme::surface);
        day.button->setBorderSide(BorderSide {KitTheme::line, shown ? 0 : 1});
        // Keeps the day's date on the button as a dynamic property.
        day.button->setProperty("date", model.date);
        day.button->show();
    }
}

// ---- Operation buttons

BookingOperateBox::BookingOperateBox(BookingController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("bookingOperateBox"));
    // 270 x 58: two rows of 24-high buttons, one at the top and one at the bottom.
    setFixedSize(4 * kOperateWidth + 3 * kOperateGap, 58);
    connect(controller, &BookingController::selectionChanged, this, &BookingOperateBox::refresh);
    connect(controller, &Controller::accountStateCleared, this, &BookingOperateBox::refresh);
    refresh();
}

CommonButton *BookingOperateBox::button(int index) const
{
    // QList::value gives nullptr past the end, which ends the loop in selectionControls; hidden
    // buttons are still returned.
    return m_buttons.value(index);
}

void BookingOperateBox::addButton()
{
    // The index is the button's place in operateButtons(). It fixes both the button's tap and its
    // position.
    const int i = int(m_buttons.size());
    BookingController *c = m_controller;
    CommonButton::Params params;
    params.width = kOperateWidth;
    params.height = kOperateHeight;
    params.radius = 4;
    // Starts in the "off" colour until refresh sets its colour.
    params.backgroundColor = kOff;
    // The kit's own label draws a disabled button's title as a live one's,
    // where the platform's style would etch it.
    auto *title = new ElidedLabel;
    applyTextStyle(title, TextStyles::caption.in(KitTheme::textOnFill));
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    params.child = title;
    params.onPressed = [c, i] {
        // The tap the page gave this button; read at the press, so a
        // tap given later is the one that runs.
        if (i < c->operateButtons().size() && c->operateButtons().at(i).onTap)
            c->operateButtons().at(i).onTap();
    };
    // The button is parented to the box and placed with move(), not by a layout.
    auto *button = new CommonButton(std::move(params), this);
    button->setObjectName(QStringLiteral("operateButton%1").arg(i));
    // A button that does nothing now still takes its click, as a live one does.
    button->setAttribute(Qt::WA_NoMousePropagation);
    // Two rows of four, pushed to the top and the bottom of the box.
    const int x = (i % 4) * (kOperateWidth + kOperateGap);
    // Uses height(), which setFixedSize in the constructor sets before the first refresh. Button 5
    // lands at x = 1 * 70 = 70 and y = 58 - 24 = 34.
    const int y = i < 4 ? 0 : height() - kOperateHeight;
    button->move(x, y);
    m_buttons.append(button);
}

void BookingOperateBox::refresh()
{
    // The buttons stay and only change their look: the one the keyboard
    // works keeps the focus. One the selection does not allow is disabled,
    // which Tab and the pointer pass over and assistive technology reads.
    const QList<OperateButtonModel> &buttons = m_controller->operateButtons();
    while (m_buttons.size() < buttons.size())
        addButton();
    for (int i = 0; i < m_buttons.size(); ++i) {
        CommonButton *button = m_buttons.at(i);
        if (i >= buttons.size()) {
            button->hide();
            continue;
        }
        const QString &title = buttons.at(i).title;
        // Whether the selection allows a button is asked of the controller by the button's title.
        const bool on = m_controller->checkButtonAvailable(title);
        // Relies on the child being the title label made in addButton.
        static_cast<QLabel *>(button->child())->setText(title);
        button->setAccessibleName(title);
        button->setBackgroundColor(on ? kOn : kOff);
        button->setEnabled(on);
        button->show();
    }
}

// ---- Order card

BookingOrderCard::BookingOrderCard(BookingController *controller, std::function<void()> onDetail, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("orderCard"));
    // 257 x 58, the size of the slot BookingControlRow keeps for it.
    setFixedSize(257, 58);
    const TextStyle style = TextStyles::captionMedium;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    auto *left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    m_name = styledLabel(QString(), style);
    m_name->setObjectName(QStringLiteral("orderCardName"));
    m_mobile = styledLabel(QString(), style);
    m_mobile->setObjectName(QStringLiteral("orderCardMobile"));
    left->addStretch(1);
    left->addWidget(m_name);
    left->addStretch(1);
    left->addWidget(m_mobile);
    left->addStretch(1);
    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    m_status = styledLabel(QString(), style);
    m_status->setObjectName(QStringLiteral("orderCardStatus"));
    auto *detail = new QLabel(QStringLiteral("查看详情"));
    detail->setObjectName(QStringLiteral("orderCardDetail"));
    applyTextStyle(detail, TextStyles::captionMedium.in(KitTheme::detailLink));
    // A tap on the link runs onDetail.
    GestureTool::wrap(detail, std::move(onDetail));
    m_detail = detail;
    right->addStretch(1);
    right->addWidget(m_status);
    right->addStretch(1);
    right->addWidget(detail);
    right->addStretch(1);
    row->addLayout(left);
    row->addStretch(1);
    row->addLayout(right);

    connect(controller, &BookingController::orderCardChanged, this, &BookingOrderCard::refresh);
    connect(controller, &Controller::accountStateCleared, this, &BookingOrderCard::refresh);
    refresh();
}

void BookingOrderCard::refresh()
{
    m_name->setText(QStringLiteral("会员名：") + m_controller->orderInfoName());
    m_mobile->setText(QStringLiteral("手机号：") + m_controller->orderInfoMobile());
    m_status->setText(QStringLiteral("状态：") + m_controller->orderInfoStatus());
    // Shown only while the controller says so. The slot in BookingControlRow keeps its room either
    // way.
    setVisible(m_controller->orderInfoVisible());
}

void BookingOrderCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(KitTheme::orderCardBorder, 1));
    painter.setBrush(KitTheme::surface);
    // Inset by half a pixel, so the 1-pixel pen falls on whole pixels inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

// ---- The row

BookingControlRow::BookingControlRow(BookingController *controller, std::function<void()> onDetail, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("bookingControlRow"));
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    // 100 - 21 - 21 = 58, the height of each control in the row.
    row->setContentsMargins(35, 21, 35, 21);
    row->setSpacing(0);
    row->addWidget(new BookingDateControl(controller));
    row->addSpacing(30);
    row->addWidget(new BookingWeekStrip(controller));
    row->addSpacing(20);
    m_operations = new BookingOperateBox(controller);
    row->addWidget(m_operations);
    row->addStretch(1);
    // The card keeps its room while hidden, so that nothing moves when it shows.
    auto *cardSlot = new QWidget;
    cardSlot->setFixedSize(257, 58);
    auto *slotLayout = new QHBoxLayout(cardSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    m_card = new BookingOrderCard(controller, std::move(onDetail));
    slotLayout->addWidget(m_card);
    row->addWidget(cardSlot);
}

QList<QWidget *> BookingControlRow::selectionControls() const
{
    QList<QWidget *> controls;
    // Walks up from 0 until button(i) returns nullptr, so every button made so far is included,
    // hidden ones too.
    for (int i = 0; m_operations->button(i); ++i)
        controls.append(m_operations->button(i));
    controls.append(m_card->detailLink());
    return controls;
}
