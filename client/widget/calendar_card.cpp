/*
 * Builds a date-picking card: a header with year and month steps round a title, a row of weekday
 * names, a painted month grid, and cancel, OK and reset actions. The grid keeps the shown month,
 * the bounds, today, the selection and a keyboard day. Clicks, Space or Enter, and assistive
 * presses all come out of it as dayPicked, and a keyboard move past the month comes out as
 * monthWanted. The card answers dayPicked with pick, which rebuilds its pending list and hands it
 * back through setSelection, and answers monthWanted with showMonth, which moves the grid and
 * retitles the header. Each action closes the holding flyout before its callback runs.
 */
#include "widget/calendar_card.h"

#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_data.h"
#include "widget/gesture_tool.h"
#include "widget/kit_accessible.h"
#include "widget/kit_flyout.h"
#include "widget/kit_focus.h"
#include "widget/kit_painting.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {

const QColor kBlue = KitTheme::tabBlue;
const QColor kInk = KitTheme::text;
const QColor kMuted = KitTheme::textMuted;
const QColor kDisabled = KitTheme::dayInert;
const QColor kBand = KitTheme::rangeBand;
constexpr int kMargin = 10;
constexpr int kHeaderHeight = 50;
constexpr int kWeekdayTop = 54;
constexpr int kWeekdayHeight = 32;
// The grid starts at 86 px, straight under the weekday row (54 + 32).
constexpr int kGridTop = kWeekdayTop + kWeekdayHeight;

// A month or year step in the header.
class StepButton : public QPushButton {
public:
    // direction is negative for the previous steps and positive for the next ones; year doubles
    // the chevron.
    StepButton(int direction, bool year, QWidget *parent = nullptr)
        : QPushButton(parent), m_direction(direction), m_year(year)
    {
        setFixedSize(28, 28);
        setCursor(Qt::PointingHandCursor);
        // 14 is the same radius as the round hover shape painted below.
        KitFocus::makeReachable(this, 14);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The hover shape is painted only while the button is enabled, so a disabled step shows no
        // response to the pointer.
        if (underMouse() && isEnabled())
            painter.fillPath(KitPaint::roundedRect(rect(), BorderRadius::all(14)), KitTheme::lineSoft);
        const QColor ink = isEnabled() ? kInk : kDisabled;
        painter.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = QRectF(rect()).center();
        // With d = 1 the stroke runs right, left, right, so the chevron's point faces left for the
        // previous steps; with d = -1 it faces right.
        const qreal d = m_direction < 0 ? 1 : -1;
        auto chevron = [&](qreal dx) {
            QPainterPath path;
            path.moveTo(c.x() + dx + 2.5 * d, c.y() - 5);
            path.lineTo(c.x() + dx - 2.5 * d, c.y());
            path.lineTo(c.x() + dx + 2.5 * d, c.y() + 5);
            painter.drawPath(path);
        };
        // A year step draws two chevrons 5 px apart, a month step one in the centre.
        if (m_year) {
            chevron(-2.5);
            chevron(2.5);
        } else {
            chevron(0);
        }
    }

private:
    int m_direction;
    bool m_year;
};

// A flat text button: corner radius 5, 15 px by 10 px of padding.
QPushButton *actionButton(const QString &text, const QString &objectName)
{
    // The button is returned without a parent; the caller reparents it.
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    KitFocus::makeReachable(button, 5);
    const TextStyle style = TextStyles::bodyMedium.in(KitTheme::tabBlue);
    button->setFont(style.font());
    // Every rule is keyed by the object name, so the style reaches only this button and no other
    // push button.
    button->setStyleSheet(QStringLiteral("QPushButton#%1 { %2 background: transparent; border: none; "
                                         "border-radius: 5px; padding: 10px 15px; }"
                                         "QPushButton#%1:hover { background: %3; }"
                                         "QPushButton#%1:pressed { background: %4; }")
                              .arg(objectName, style.toStyleSheet(), cssColor(KitTheme::tabBlueHover),
                                  cssColor(KitTheme::tabBluePressed)));
    return button;
}

// The default locale's language decides whether the card writes Chinese texts or the locale's own.
bool chineseLocale()
{
    return QLocale().language() == QLocale::Chinese;
}

// In Chinese the title is the year, 年, the month without padding, then 月; elsewhere it is the full
// month name and the four-digit year.
QString monthName(const QDate &first)
{
    return chineseLocale() ? QStringLiteral("%1年%2月").arg(first.year()).arg(first.month())
                           : QLocale().toString(first, QStringLiteral("MMMM yyyy"));
}

// Gives each painted day its accessible name.
QString dayName(const QDate &day)
{
    return chineseLocale() ? QStringLiteral("%1年%2月%3日").arg(day.year()).arg(day.month()).arg(day.day())
                           : QLocale().toString(day, QLocale::LongFormat);
}

} // namespace

CalendarMonthGrid::CalendarMonthGrid(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("calendarGrid"));
    // Mouse tracking lets mouseMoveEvent repaint the hover dot without a button held.
    setMouseTracking(true);
    // Tab reaches the grid, but a click does not give it focus.
    setFocusPolicy(Qt::TabFocus);
    // Monday first, a 31-day month that starts on a Sunday has 6 leading blanks, so its last day
    // sits at index 36 in row 5; six rows are always enough.
    setFixedHeight(6 * kRowHeight);
    // The days are painted: to assistive technology each is a button of its
    // own, pressed as a click picks it.
    KitAccessible::Parts days;
    // Parts are numbered from 0, so part i is day i + 1 of the shown month; the lambdas read the
    // grid's members each time they are asked, so they follow later setMonth calls.
    days.count = [this] { return QDate(m_year, m_month, 1).daysInMonth(); };
    days.part = [this](int index) {
        const QDate day(m_year, m_month, index + 1);
        KitAccessible::Part part;
        part.name = dayName(day);
        part.rect = dayRect(day);
        part.enabled = isSelectable(day);
        part.checkable = true;
        part.checked = m_selection.contains(day);
        part.current = day == m_cursor;
        return part;
    };
    days.press = [this](int index) {
        const QDate day(m_year, m_month, index + 1);
        if (isSelectable(day))
            Q_EMIT dayPicked(day);
    };
    KitAccessible::exposeParts(this, QAccessible::Grouping, std::move(days));
    // Until the first setMonth the grid holds its defaults, year 2000 and month 1.
    setAccessibleName(monthName(QDate(m_year, m_month, 1)));
}

// setMonth emits no monthWanted, so the card's showMonth can call it without a loop.
void CalendarMonthGrid::setMonth(int year, int month)
{
    m_year = year;
    m_month = month;
    // The cursor stays on its day of the month, or the month's last.
    const int day = m_cursor.isValid() ? m_cursor.day() : 1;
    // Example: a cursor on day 31 moved into a 30-day month lands on day 30; with no cursor yet it
    // starts on day 1.
    m_cursor = QDate(year, month, qMin(day, QDate(year, month, 1).daysInMonth()));
    setAccessibleName(monthName(QDate(year, month, 1)));
    update();
}

void CalendarMonthGrid::setCursorDay(const QDate &day)
{
    // An invalid date leaves the cursor where it is.
    if (!day.isValid())
        return;
    m_cursor = day;
    // The card's showMonth is connected in the same thread and runs at once, so the month has
    // switched before the accessible notice below, whose index then refers to the new month's
    // days.
    if (day.year() != m_year || day.month() != m_month)
        Q_EMIT monthWanted(day.year(), day.month());
    KitAccessible::notifyCurrentPart(this, day.day() - 1);
    update();
}

void CalendarMonthGrid::keyPressEvent(QKeyEvent *event)
{
    if (KitFocus::isWorkKey(event)) {
        // Auto-repeats are ignored, so holding Space or Enter picks only once.
        if (isSelectable(m_cursor) && !event->isAutoRepeat())
            Q_EMIT dayPicked(m_cursor);
        return;
    }
    QDate to;
    switch (event->key()) {
    case Qt::Key_Left:
        to = m_cursor.addDays(-1);
        break;
    case Qt::Key_Right:
        to = m_cursor.addDays(1);
        break;
    case Qt::Key_Up:
        to = m_cursor.addDays(-7);
        break;
    case Qt::Key_Down:
        to = m_cursor.addDays(7);
        break;
    // addMonths keeps the day of the month where the target month has it and otherwise clamps to
    // that month's last day.
    case Qt::Key_PageUp:
        to = m_cursor.addMonths(-1);
        break;
    case Qt::Key_PageDown:
        to = m_cursor.addMonths(1);
        break;
    default:
        // Other keys, Tab among them, go to the base class so focus moves on as usual.
        QWidget::keyPressEvent(event);
        return;
    }
    // Days that cannot be picked are not reached either.
    if (isSelectable(to))
        setCursorDay(to);
}

void CalendarMonthGrid::focusInEvent(QFocusEvent *event)
{
    // The focus ring round the keyboard day depends on focus, so both focus changes repaint.
    QWidget::focusInEvent(event);
    update();
}

void CalendarMonthGrid::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void CalendarMonthGrid::setBounds(const QDate &first, const QDate &last)
{
    // An invalid bound leaves that side open.
    m_first = first;
    m_last = last;
    update();
}

void CalendarMonthGrid::setToday(const QDate &today)
{
    m_today = today;
    update();
}

void CalendarMonthGrid::setSelection(const QList<QDate> &days)
{
    m_selection = days;
    update();
}

bool CalendarMonthGrid::isSelectable(const QDate &day) const
{
    // Example: with first invalid and last set, every valid day up to last is selectable; an
    // invalid day never is.
    return day.isValid() && (!m_first.isValid() || day >= m_first) && (!m_last.isValid() || day <= m_last);
}

QRect CalendarMonthGrid::dayRect(const QDate &day) const
{
    // A day outside the shown month gives an empty rect, which contains no point and so gets no
    // hover or click.
    if (day.year() != m_year || day.month() != m_month)
        return {};
    const QDate first(m_year, m_month, 1);
    // dayOfWeek counts Monday as 1, so lead is the number of blank cells before day 1.
    const int lead = first.dayOfWeek() - 1; // Monday first
    // Example: a month starting on a Wednesday has lead 2, so day 10 gets index 11, column 4 and
    // row 1.
    const int index = lead + day.day() - 1;
    const int column = index % 7;
    const int row = index / 7;
    // Both edges are rounded from exact sevenths, so the cells tile without gaps: at 300 px wide,
    // column 4 runs from 171 to 214, 43 px.
    const qreal cellWidth = width() / 7.0;
    return QRect(qRound(column * cellWidth), row * kRowHeight,
        qRound((column + 1) * cellWidth) - qRound(column * cellWidth), kRowHeight);
}

QDate CalendarMonthGrid::dayAt(const QPoint &pos) const
{
    const QDate first(m_year, m_month, 1);
    // A linear scan of the month's cells; a point on a blank or below the last row gives an
    // invalid date, which isSelectable rejects.
    for (int d = 1; d <= first.daysInMonth(); ++d) {
        const QDate day(m_year, m_month, d);
        if (dayRect(day).contains(pos))
            return day;
    }
    return {};
}

void CalendarMonthGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QDate first(m_year, m_month, 1);
    // low is the first selected day; high exists only when two or more days are selected, so a
    // single day draws no band.
    const QDate low = m_selection.isEmpty() ? QDate() : m_selection.first();
    const QDate high = m_selection.size() > 1 ? m_selection.last() : QDate();
    // Paint events carry no pointer position, so the hover cell is found from the global cursor.
    const QPoint mouse = mapFromGlobal(QCursor::pos());
    for (int d = 1; d <= first.daysInMonth(); ++d) {
        const QDate day(m_year, m_month, d);
        const QRect cell = dayRect(day);
        // A 32 px dot centred on the cell; the half pixel puts 1 px outlines on pixel centres.
        const QRectF dot(cell.center().x() - 16 + 0.5, cell.center().y() - 16 + 0.5, 32, 32);
        const bool selected = m_selection.contains(day);
        // The band between the two ends of a range.
        if (high.isValid() && day >= low && day <= high) {
            // The band has the dot's height and starts or stops at the cell centre at each end, so
            // it runs from dot to dot; each cell fills only its own piece, so a range across rows
            // breaks at the row ends.
            QRectF band(cell.left(), dot.top(), cell.width(), dot.height());
            if (day == low)
                band.setLeft(cell.center().x());
            if (day == high)
                band.setRight(cell.center().x());
            // Two equal ends make no band.
            if (low != high)
                painter.fillRect(band, kBand);
        }
        const bool selectable = isSelectable(day);
        // Layers in order: the fill for a selected day, else a hover dot for a selectable day
        // under the pointer, then today's ring unless it is selected, then the focus ring 2 px
        // outside the dot.
        if (selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kBlue);
            painter.drawEllipse(dot);
        } else if (selectable && cell.contains(mouse) && underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(KitTheme::lineSoft);
            painter.drawEllipse(dot);
        }
        if (day == m_today && !selected) {
            painter.setPen(QPen(kBlue, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(dot);
        }
        if (day == m_cursor && KitFocus::showsRing(this)) {
            painter.setPen(QPen(KitTheme::focusRing, KitTheme::focusRingWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(dot.adjusted(-2, -2, 2, 2));
        }
        painter.setFont(TextStyles::note.font());
        // Ink is the on-fill colour on a selected day, blue for today and the text colour
        // otherwise; an unselectable day is always greyed, even when selected or today.
        QColor ink = selected ? KitTheme::textOnFill : day == m_today ? kBlue : kInk;
        if (!selectable)
            ink = kDisabled;
        painter.setPen(ink);
        painter.drawText(cell, Qt::AlignCenter, QString::number(d));
    }
}

void CalendarMonthGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QDate day = dayAt(event->position().toPoint());
    // Here setCursor sets the pointer shape, not the keyboard day: the hand shows only over
    // selectable days, and update repaints the hover dot.
    setCursor(isSelectable(day) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void CalendarMonthGrid::mouseReleaseEvent(QMouseEvent *event)
{
    // Only the left button picks, and only on release.
    if (event->button() != Qt::LeftButton)
        return;
    const QDate day = dayAt(event->position().toPoint());
    if (isSelectable(day))
        Q_EMIT dayPicked(day);
}

CalendarCard::CalendarCard(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("calendarCard"));
    setFixedSize(kWidth, kHeight);
    setProperty("cornerRadius", 15);
    setAttribute(Qt::WA_TranslucentBackground);
    // Without a given today the system date is used.
    if (!m_params.today.isValid())
        m_params.today = QDate::currentDate();
    // Invalid initial days are dropped; the rest become the pending selection in the given order.
    for (const QDate &day : std::as_const(m_params.initialSelection))
        if (day.isValid())
            m_pending.append(day);

    // Header: year and month steps round the month's title.
    auto *prevYear = new StepButton(-1, true, this);
    prevYear->setObjectName(QStringLiteral("calendarPreviousYear"));
    prevYear->setAccessibleName(QStringLiteral("上一年"));
    auto *prevMonth = new StepButton(-1, false, this);
    prevMonth->setObjectName(QStringLiteral("calendarPreviousMonth"));
    prevMonth->setAccessibleName(QStringLiteral("上个月"));
    auto *nextMonth = new StepButton(1, false, this);
    nextMonth->setObjectName(QStringLiteral("calendarNextMonth"));
    nextMonth->setAccessibleName(QStringLiteral("下个月"));
    auto *nextYear = new StepButton(1, true, this);
    nextYear->setObjectName(QStringLiteral("calendarNextYear"));
    nextYear->setAccessibleName(QStringLiteral("下一年"));
    // stepTop = (50 - 28) / 2 + 4 = 15.
    const int stepTop = (kHeaderHeight - 28) / 2 + 4;
    // The steps sit at x 14 and 44 on the left and 248 and 278 on the right; the title spans 74 to
    // 246 between them.
    prevYear->move(kMargin + 4, stepTop);
    prevMonth->move(kMargin + 34, stepTop);
    nextMonth->move(kWidth - kMargin - 62, stepTop);
    nextYear->move(kWidth - kMargin - 32, stepTop);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("calendarMonthTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    applyTextStyle(m_title, TextStyles::leadMedium.in(kInk));
    m_title->setGeometry(kMargin + 64, stepTop, kWidth - 2 * kMargin - 128, 28);

    // Steps count from the shown month's first day, so no day clamping is involved, and m_grid is
    // read at click time, after it exists; twelve months make a year step.
    auto step = [this](int months) {
        const QDate at = QDate(m_grid->year(), m_grid->month(), 1).addMonths(months);
        showMonth(at.year(), at.month());
    };
    connect(prevYear, &QPushButton::clicked, this, [step] { step(-12); });
    connect(prevMonth, &QPushButton::clicked, this, [step] { step(-1); });
    connect(nextMonth, &QPushButton::clicked, this, [step] { step(1); });
    connect(nextYear, &QPushButton::clicked, this, [step] { step(12); });

    // Weekday header, Monday first, in the locale's narrow names.
    const QLocale locale;
    auto *weekdays = new QWidget(this);
    weekdays->setObjectName(QStringLiteral("calendarWeekdays"));
    weekdays->setGeometry(kMargin, kWeekdayTop, kWidth - 2 * kMargin, kWeekdayHeight);
    auto *weekdayRow = new QHBoxLayout(weekdays);
    weekdayRow->setContentsMargins(0, 0, 0, 0);
    weekdayRow->setSpacing(0);
    for (int d = 1; d <= 7; ++d) {
        auto *name = kitText(locale.standaloneDayName(d, QLocale::NarrowFormat), TextStyles::caption.in(kMuted));
        name->setObjectName(QStringLiteral("calendarWeekday%1").arg(d));
        // A stretch of 1 on each of the seven names splits the row, placed at the grid's x and
        // width, into the grid's columns.
        weekdayRow->addWidget(name, 1);
    }

    m_grid = new CalendarMonthGrid(this);
    m_grid->setGeometry(kMargin, kGridTop, kWidth - 2 * kMargin, 6 * CalendarMonthGrid::kRowHeight);
    // The grid gets bounds, today and the pending days before it is first painted.
    m_grid->setBounds(m_params.firstDate, m_params.lastDate);
    m_grid->setToday(m_params.today);
    m_grid->setSelection(m_pending);
    connect(m_grid, &CalendarMonthGrid::dayPicked, this, &CalendarCard::pick);
    connect(m_grid, &CalendarMonthGrid::monthWanted, this, &CalendarCard::showMonth);
    // A flyout opening the card gives the keyboard to the days.
    setFocusProxy(m_grid);

    // Actions: cancel and OK at the bottom right, 10 px under the grid;
    // "重置" at the bottom left.
    const bool chinese = chineseLocale();
    m_cancel
        = actionButton(chinese ? QStringLiteral("取消") : QStringLiteral("CANCEL"), QStringLiteral("calendarCancel"));
    m_ok = actionButton(chinese ? QStringLiteral("确定") : QStringLiteral("OK"), QStringLiteral("calendarOk"));
    m_cancel->setParent(this);
    m_ok->setParent(this);
    // adjustSize fixes each size before the positions that depend on it.
    m_cancel->adjustSize();
    m_ok->adjustSize();
    // buttonsTop = 86 + 6 × 44 + 10 = 360.
    const int buttonsTop = kGridTop + 6 * CalendarMonthGrid::kRowHeight + 10;
    m_ok->move(kWidth - kMargin - m_ok->width(), buttonsTop);
    // Cancel sits directly left of OK.
    m_cancel->move(m_ok->x() - m_cancel->width(), buttonsTop);

    auto *reset = kitText(QStringLiteral("重置"), TextStyles::bodyMedium.in(kBlue), this);
    reset->setObjectName(QStringLiteral("calendarReset"));
    // Mouse events are turned back on so the label receives the presses GestureTool reacts to.
    reset->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    reset->adjustSize();
    // The label's bottom is 13 px above the card's bottom.
    reset->move(15, kHeight - 13 - reset->height());
    m_reset = reset;

    // The card goes first (the flyout closes), then the owner hears of it.
    auto closeThen = [this](std::function<void()> report) {
        KitFlyout::closeFlyoutOf(this);
        if (report)
            report();
    };
    connect(m_ok, &QPushButton::clicked, this, [this, closeThen] {
        // The list is copied before closing, so the reported days are those shown at the click;
        // with none picked, OK only closes.
        const QList<QDate> picked = m_pending;
        closeThen([this, picked] {
            if (!picked.isEmpty() && m_params.onConfirm)
                m_params.onConfirm(picked);
        });
    });
    // onCancel is copied into the call; an empty one only closes.
    connect(m_cancel, &QPushButton::clicked, this, [this, closeThen] { closeThen(m_params.onCancel); });
    GestureTool::wrap(reset, [this, closeThen] {
        // Reset empties the selection on the grid as well before closing and reporting.
        m_pending.clear();
        m_grid->setSelection(m_pending);
        closeThen(m_params.onReset);
    });

    // Opens on the month of the first picked day, else of today (kept within the bounds).
    QDate opening = m_pending.isEmpty() ? m_params.today : m_pending.first();
    // The opening day is clamped to the bounds; when first lies after last, last wins because it
    // is applied second.
    if (m_params.firstDate.isValid() && opening < m_params.firstDate)
        opening = m_params.firstDate;
    if (m_params.lastDate.isValid() && opening > m_params.lastDate)
        opening = m_params.lastDate;
    // The opening day lies in the month just shown, so setCursorDay emits no monthWanted here.
    showMonth(opening.year(), opening.month());
    m_grid->setCursorDay(opening);
}

void CalendarCard::showMonth(int year, int month)
{
    // The grid is moved first, since refreshTitle reads the month back from it.
    m_grid->setMonth(year, month);
    refreshTitle();
}

void CalendarCard::refreshTitle()
{
    const QDate shown(m_grid->year(), m_grid->month(), 1);
    m_title->setText(monthName(shown));
}

void CalendarCard::pick(const QDate &day)
{
    // Unselectable days are ignored, also when a caller outside the grid picks.
    if (!m_grid->isSelectable(day))
        return;
    if (day.year() != m_grid->year() || day.month() != m_grid->month())
        showMonth(day.year(), day.month());
    // Example in Range mode: with the 10th pending, picking the 15th gives the 10th and the 15th;
    // picking the 8th or the 10th again, or any day while two are held, restarts with that day
    // alone. The keyboard day is not moved here.
    if (m_params.mode == Mode::Single) {
        m_pending = {day};
    } else if (m_pending.size() == 1 && day > m_pending.first()) {
        m_pending.append(day);
    } else {
        // A first day, a day before the first, or a third pick: a new range starts.
        m_pending = {day};
    }
    m_grid->setSelection(m_pending);
}

QString CalendarCard::dateText(const QDate &day)
{
    // An invalid date gives an empty string.
    return day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QDate CalendarCard::parseDate(const QString &text)
{
    // Only the first ten characters are read, so a trailing time is ignored; text that does not
    // match gives an invalid date.
    return QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
}

void CalendarCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // With a translucent background, only this rounded shape is painted; its radius of 15 matches
    // the cornerRadius property.
    painter.fillPath(KitPaint::roundedRect(rect(), BorderRadius::all(15)), KitTheme::pageArea);
}
