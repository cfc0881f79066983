/*
 * Builds a year-less month-and-day chooser: arrows that step the month round the year, a
 * seven-column grid of checkable day buttons rebuilt for each month, and a cancel/OK footer. The
 * choice lives in m_month and m_day. showMonth clamps the day to the new month and calls
 * rebuildDays, which recreates the buttons and calls pickDay to check the one for m_day. OK closes
 * the surrounding flyout and then reports the pair to onConfirm; cancel only closes the flyout.
 */
#include "widget/month_day_picker.h"

#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/kit_flyout.h"
#include "widget/kit_painting.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// 2000 is a leap year: its February offers the 29th.
constexpr int kLeapYear = 2000;

// Counted in a leap year, so daysIn(2) is 29 and 29 February can always be picked.
int daysIn(int month)
{
    return QDate(kLeapYear, month, 1).daysInMonth();
}

QString dayStyle()
{
    return QStringLiteral("QPushButton { border: none; border-radius: 4px; color: %1; font-size: 13px; }"
                          "QPushButton:checked { background: %2; color: %5; }"
                          "QPushButton:hover:!checked { background: %3; }"
                          "QPushButton:focus { outline: none; border: 2px solid %4; }")
        .arg(KitTheme::text.name(), KitTheme::blue.name(), KitTheme::rowChosen.name(), KitTheme::blue.name(),
            cssColor(KitTheme::textOnFill));
}

} // namespace

// Only the month is clamped here. The showMonth call at the end of the constructor clamps the day,
// so day 31 given with month 2 becomes 29.
MonthDayPicker::MonthDayPicker(Params params, QWidget *parent)
    : QWidget(parent), m_params(std::move(params)), m_month(qBound(1, m_params.month, 12)), m_day(m_params.day)
{
    setObjectName(QStringLiteral("monthDayPicker"));
    setFixedWidth(kWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(15, 12, 15, 12);
    column->setSpacing(8);

    auto *header = new QHBoxLayout;
    auto *previous = new QPushButton(QStringLiteral("<"));
    previous->setObjectName(QStringLiteral("monthDayPrevious"));
    auto *next = new QPushButton(QStringLiteral(">"));
    next->setObjectName(QStringLiteral("monthDayNext"));
    previous->setAccessibleName(QStringLiteral("上个月"));
    next->setAccessibleName(QStringLiteral("下个月"));
    for (QPushButton *arrow : {previous, next}) {
        arrow->setFixedSize(28, 28);
        arrow->setCursor(Qt::PointingHandCursor);
        arrow->setStyleSheet(dayStyle());
    }
    m_title = kitText(QString(), TextStyles::leadMedium);
    m_title->setObjectName(QStringLiteral("monthDayTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    header->addWidget(previous);
    header->addWidget(m_title, 1);
    header->addWidget(next);
    column->addLayout(header);
    // Wraps round: previous from 1 gives 12, and next from 12 gives 1.
    connect(previous, &QPushButton::clicked, this, [this] { showMonth(m_month == 1 ? 12 : m_month - 1); });
    connect(next, &QPushButton::clicked, this, [this] { showMonth(m_month == 12 ? 1 : m_month + 1); });

    m_grid = new QWidget;
    auto *grid = new QGridLayout(m_grid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    column->addWidget(m_grid);

    auto *footer = new QHBoxLayout;
    footer->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("取消"));
    cancel->setObjectName(QStringLiteral("monthDayCancel"));
    m_ok = new QPushButton(QStringLiteral("确定"));
    m_ok->setObjectName(QStringLiteral("monthDayOk"));
    for (QPushButton *button : {cancel, m_ok}) {
        button->setFixedSize(64, 28);
        button->setCursor(Qt::PointingHandCursor);
    }
    cancel->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 4px; background: %2; }")
                              .arg(KitTheme::cancelBorder.name(), cssColor(KitTheme::surface)));
    m_ok->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 4px; background: %1; color: %2; }")
                            .arg(KitTheme::blue.name(), cssColor(KitTheme::textOnFill)));
    footer->addWidget(cancel);
    footer->addWidget(m_ok);
    column->addLayout(footer);
    connect(cancel, &QPushButton::clicked, this, [this] { KitFlyout::closeFlyoutOf(this); });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // These are read into locals before the flyout closes, so the call after it uses none of
        // the picker's members.
        const auto confirm = m_params.onConfirm;
        const int month = m_month;
        const int day = m_day;
        KitFlyout::closeFlyoutOf(this);
        if (confirm)
            confirm(month, day);
    });
    showMonth(m_month);
}

MonthDayPicker *MonthDayPicker::open(
    QWidget *anchor, const QDate &today, std::function<void(int month, int day)> onConfirm)
{
    auto *picker = new MonthDayPicker({today.month(), today.day(), std::move(onConfirm)});
    KitFlyout::open(anchor, picker);
    return picker;
}

void MonthDayPicker::showMonth(int month)
{
    m_month = qBound(1, month, 12);
    // Day 31 moved to month 4 becomes 30; day 30 moved to month 2 becomes 29.
    m_day = qBound(1, m_day, daysIn(m_month));
    m_title->setText(QStringLiteral("%1月").arg(m_month));
    rebuildDays();
}

void MonthDayPicker::pickDay(int day)
{
    // A day outside the current month changes nothing, not even the check marks.
    if (day < 1 || day > daysIn(m_month))
        return;
    m_day = day;
    // Button i is day i + 1, so only the chosen day's button stays checked.
    for (qsizetype i = 0; i < m_days.size(); ++i)
        m_days.at(i)->setChecked(i + 1 == day);
}

void MonthDayPicker::rebuildDays()
{
    // m_days is emptied together with the deletion, so dayButton never hands out a deleted button.
    qDeleteAll(m_days);
    m_days.clear();
    auto *grid = static_cast<QGridLayout *>(m_grid->layout());
    const QString style = dayStyle();
    for (int day = 1; day <= daysIn(m_month); ++day) {
        auto *button = new QPushButton(QString::number(day));
        button->setObjectName(QStringLiteral("monthDay%1").arg(day));
        button->setCheckable(true);
        button->setFixedSize(32, 28);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(style);
        connect(button, &QPushButton::clicked, this, [this, day] { pickDay(day); });
        // Day 1 goes to row 0, column 0; day 8 to row 1, column 0; day 31 to row 4, column 2.
        grid->addWidget(button, (day - 1) / 7, (day - 1) % 7);
        m_days.append(button);
    }
    // m_day is already clamped by showMonth, so this pick is never ignored.
    pickDay(m_day);
}

void MonthDayPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(KitTheme::line, 1));
    painter.setBrush(KitTheme::surface);
    // The half-pixel inset puts the centre of the 1 px pen on the outer pixels, so the widget's
    // edge does not cut the border.
    painter.drawRoundedRect(
        QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), KitTheme::cornerRadius, KitTheme::cornerRadius);
}
