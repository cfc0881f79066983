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

constexpr int kDayButtonWidth = 50;
constexpr int kDayButtonHeight = 58;
constexpr int kDayGap = 10;
constexpr int kOperateWidth = 60;
constexpr int kOperateHeight = 24;
constexpr int kOperateGap = 10;
const QColor kNearWhite = KitTheme::dayStripFill;

// A thin chevron pointing left or right.
class Chevron : public QWidget {
public:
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

QLabel *styledLabel(const QString &text, const TextStyle &style)
{
    auto *label = new QLabel(text);
    applyTextStyle(label, style);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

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
    if (!calendar.isNull())
        icon->setPixmap(calendar.scaledToWidth(20, Qt::SmoothTransformation));
    icon->setFixedWidth(20);
    icon->setAccessibleName(QStringLiteral("选择日期"));
    m_calendar = icon;
    BookingController *c = controller;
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
    chevrons->setStyleSheet(QStringLiteral("QWidget#bookingWeekChevrons { border: 1px solid %1; border-radius: 4px; "
                                           "background: %2; }")
                                .arg(cssColor(KitTheme::line), cssColor(KitTheme::surface)));
    chevrons->setAttribute(Qt::WA_StyledBackground);
    auto *chevronRow = new QHBoxLayout(chevrons);
    chevronRow->setContentsMargins(1, 1, 1, 1);
    chevronRow->setSpacing(0);
    const auto chevronButton = [](bool left, std::function<void()> onPressed) {
        CommonButton::Params params;
        params.width = 27;
        params.height = 24;
        params.child = new Chevron(left);
        params.onPressed = std::move(onPressed);
        params.radius = 0;
        auto *button = new CommonButton(std::move(params));
        button->setObjectName(left ? QStringLiteral("bookingLastWeek") : QStringLiteral("bookingNextWeek"));
        // The chevron shows no text: the name says where it moves the strip.
        button->setAccessibleName(left ? QStringLiteral("上一周") : QStringLiteral("下一周"));
        return button;
    };
    chevronRow->addWidget(chevronButton(true, [c] { c->getLastWeek(); }));
    auto *bar = new QWidget;
    bar->setFixedSize(1, 14);
    bar->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(KitTheme::line)));
    chevronRow->addWidget(bar, 0, Qt::AlignVCenter);
    chevronRow->addWidget(chevronButton(false, [c] { c->getNextWeek(); }));
    bottom->addWidget(chevrons);
    column->addLayout(bottom);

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
    setFixedHeight(kDayButtonHeight);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(kDayGap);
    connect(controller, &BookingController::weekDaysChanged, this, &BookingWeekStrip::rebuild);
    connect(controller, &BookingController::selectedDateChanged, this, &BookingWeekStrip::rebuild);
    connect(controller, &Controller::accountStateCleared, this, &BookingWeekStrip::rebuild);
    rebuild();
}

CommonButton *BookingWeekStrip::dayButton(int index) const
{
    return findChild<CommonButton *>(QStringLiteral("weekDay%1").arg(index));
}

void BookingWeekStrip::rebuild()
{
    // A focused day keeps the keyboard on the strip after the rebuild.
    int focused = -1;
    for (int i = 0; i < m_row->count(); ++i) {
        QWidget *old = m_row->itemAt(i)->widget();
        if (old && old->hasFocus())
            focused = i;
    }
    while (QLayoutItem *item = m_row->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            // Gone at once for whoever looks it up by name.
            old->setObjectName(QString());
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    BookingController *c = m_controller;
    const QList<WeekModel> &days = c->weekDays();
    for (int i = 0; i < days.size(); ++i) {
        const WeekModel &day = days.at(i);
        const bool shown = day.date == c->selectedDate();
        const QColor textColor = shown ? kNearWhite : KitTheme::frame;
        auto *face = new QWidget;
        face->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *column = new QVBoxLayout(face);
        column->setContentsMargins(0, 6, 0, 6);
        column->setSpacing(0);
        QLabel *weekday = styledLabel(day.weekday, TextStyles::captionBold.in(textColor));
        QLabel *dayOfMonth = styledLabel(day.day, TextStyles::heading.in(textColor));
        column->addWidget(weekday, 0, Qt::AlignHCenter);
        column->addWidget(dayOfMonth, 0, Qt::AlignHCenter);
        CommonButton::Params params;
        params.width = kDayButtonWidth;
        params.height = kDayButtonHeight;
        params.child = face;
        params.backgroundColor = shown ? KitTheme::blue : KitTheme::surface;
        params.showBorder = !shown;
        params.borderSide = BorderSide {KitTheme::line, 1};
        params.onPressed = [c, date = day.date] { c->selectDay(date); };
        auto *button = new CommonButton(std::move(params));
        button->setObjectName(QStringLiteral("weekDay%1").arg(i));
        button->setProperty("date", day.date);
        m_row->addWidget(button);
        if (i == focused)
            button->setFocus(Qt::OtherFocusReason);
    }
}

// ---- Operation buttons

BookingOperateBox::BookingOperateBox(BookingController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("bookingOperateBox"));
    setFixedSize(4 * kOperateWidth + 3 * kOperateGap, 58);
    connect(controller, &BookingController::selectionChanged, this, &BookingOperateBox::rebuild);
    connect(controller, &Controller::accountStateCleared, this, &BookingOperateBox::rebuild);
    rebuild();
}

CommonButton *BookingOperateBox::button(int index) const
{
    return findChild<CommonButton *>(QStringLiteral("operateButton%1").arg(index));
}

void BookingOperateBox::rebuild()
{
    int focused = -1;
    const QList<CommonButton *> old = findChildren<CommonButton *>(Qt::FindDirectChildrenOnly);
    for (CommonButton *button : old) {
        if (button->hasFocus())
            focused = button->property("index").toInt();
        button->setObjectName(QString());
        button->hide();
        button->deleteLater();
    }
    BookingController *c = m_controller;
    const QList<OperateButtonModel> &buttons = c->operateButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        const bool on = c->checkButtonAvailable(buttons.at(i).title);
        CommonButton::Params params;
        params.width = kOperateWidth;
        params.height = kOperateHeight;
        params.radius = 4;
        params.backgroundColor = on ? kOn : kOff;
        params.child = styledLabel(buttons.at(i).title, TextStyles::caption.in(KitTheme::textOnFill));
        if (on) {
            params.onPressed = [c, i] {
                // The tap the page gave this button; read at the press, so a
                // tap given later is the one that runs.
                if (i < c->operateButtons().size() && c->operateButtons().at(i).onTap)
                    c->operateButtons().at(i).onTap();
            };
        }
        auto *button = new CommonButton(std::move(params), this);
        button->setObjectName(QStringLiteral("operateButton%1").arg(i));
        button->setProperty("index", i);
        button->setAccessibleName(buttons.at(i).title);
        // Two rows of four, pushed to the top and the bottom of the box.
        const int x = (i % 4) * (kOperateWidth + kOperateGap);
        const int y = i < 4 ? 0 : height() - kOperateHeight;
        button->move(x, y);
        button->show();
        if (i == focused)
            button->setFocus(Qt::OtherFocusReason);
    }
}

// ---- Order card

BookingOrderCard::BookingOrderCard(BookingController *controller, std::function<void()> onDetail, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("orderCard"));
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
    GestureTool::wrap(detail, std::move(onDetail));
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
    setVisible(m_controller->orderInfoVisible());
}

void BookingOrderCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(KitTheme::orderCardBorder, 1));
    painter.setBrush(KitTheme::surface);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

// ---- The row

BookingControlRow::BookingControlRow(BookingController *controller, std::function<void()> onDetail, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("bookingControlRow"));
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(35, 21, 35, 21);
    row->setSpacing(0);
    row->addWidget(new BookingDateControl(controller));
    row->addSpacing(30);
    row->addWidget(new BookingWeekStrip(controller));
    row->addSpacing(20);
    row->addWidget(new BookingOperateBox(controller));
    row->addStretch(1);
    // The card keeps its room while hidden, so that nothing moves when it shows.
    auto *cardSlot = new QWidget;
    cardSlot->setFixedSize(257, 58);
    auto *slotLayout = new QHBoxLayout(cardSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    slotLayout->addWidget(new BookingOrderCard(controller, std::move(onDetail)));
    row->addWidget(cardSlot);
}
