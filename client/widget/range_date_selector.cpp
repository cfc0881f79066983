/*
 * Shows a bordered field of fixed size holding a title, a painted divider, a calendar icon, and
 * the start and end dates on either side of a separator. A click on the date area opens a
 * CalendarCard in a flyout, and every choice goes to onChanged. The labels change only when the
 * owner calls setDates, whose refresh shows a placeholder for an empty date and tells assistive
 * technology the value changed.
 */
#include "widget/range_date_selector.h"

#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_data.h"
#include "widget/calendar_card.h"
#include "widget/gesture_tool.h"
#include "widget/kit_accessible.h"
#include "widget/kit_flyout.h"
#include "widget/kit_painting.h"
#include "widget/single_date_calendar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {
const QColor kLine = KitTheme::line;
constexpr int kTitleWidth = 68;
} // namespace

RangeDateSelector::RangeDateSelector(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("rangeDateSelector"));
    setFixedSize(kWidth, kHeight);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    auto *title = kitText(m_params.title, TextStyles::captionMedium);
    title->setObjectName(QStringLiteral("rangeDateTitle"));
    // With the one-pixel margin, the title ends at x 67 and the single-pixel spacing after it is x
    // 68 (kTitleWidth); paintEvent draws the divider into that gap.
    title->setFixedWidth(kTitleWidth - 1);
    row->addWidget(title);
    row->addSpacing(1); // the divider, painted
    row->addSpacing(10);

    const QPixmap image = kitImage(QStringLiteral("assets/images/calendar.png"));
    QWidget *icon;
    // When the image fails to load, a drawn calendar glyph of the same width stands in.
    if (!image.isNull()) {
        auto *label = new QLabel;
        label->setPixmap(image.scaledToWidth(16, Qt::SmoothTransformation));
        icon = label;
    } else {
        icon = new KitGlyph(KitGlyph::Kind::Calendar, 16, KitTheme::textMuted);
    }
    icon->setObjectName(QStringLiteral("rangeDateIcon"));
    // The icon takes no mouse events; they go to the widget beneath it.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon->setFixedWidth(16);
    row->addWidget(icon, 0, Qt::AlignVCenter);

    m_area = new QWidget;
    m_area->setObjectName(QStringLiteral("rangeDateArea"));
    auto *areaRow = new QHBoxLayout(m_area);
    areaRow->setContentsMargins(0, 0, 0, 0);
    areaRow->setSpacing(0);
    const TextStyle dateStyle = TextStyles::captionMedium.in(KitTheme::textMuted);
    m_start = kitText(QString(), dateStyle);
    m_start->setObjectName(QStringLiteral("rangeDateStart"));
    m_end = kitText(QString(), dateStyle);
    m_end->setObjectName(QStringLiteral("rangeDateEnd"));
    auto *to = kitText(QStringLiteral("至"), TextStyles::captionMedium);
    to->setObjectName(QStringLiteral("rangeDateTo"));
    // Ignored width lets a long date shrink inside the fixed field instead of widening it. The
    // equal stretches split the room on either side of the separator.
    m_start->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_end->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    areaRow->addWidget(m_start, 1);
    areaRow->addWidget(to);
    areaRow->addWidget(m_end, 1);
    row->addWidget(m_area, 1);
    GestureTool::wrap(m_area, [this] { openCalendar(); });
    // To assistive technology the dates are a field named by the title
    // beside them, holding the range it shows.
    KitAccessible::describe(m_area, QAccessible::ComboBox);
    // The spoken value is built from the labels, so an empty date is read as its placeholder.
    KitAccessible::tellValue(m_area, [this] { return QStringLiteral("%1 至 %2").arg(startText(), endText()); });
    m_area->setAccessibleName(m_params.title);
    refresh();
}

void RangeDateSelector::setDates(const QString &startDate, const QString &endDate)
{
    m_params.startDate = startDate;
    m_params.endDate = endDate;
    refresh();
}

QString RangeDateSelector::startText() const
{
    return m_start->text();
}

QString RangeDateSelector::endText() const
{
    return m_end->text();
}

void RangeDateSelector::refresh()
{
    m_start->setText(m_params.startDate.isEmpty() ? QStringLiteral("开始日期") : m_params.startDate);
    m_end->setText(m_params.endDate.isEmpty() ? QStringLiteral("结束日期") : m_params.endDate);
    KitAccessible::notifyValueChanged(m_area);
}

CalendarCard *RangeDateSelector::openCalendar()
{
    const QDate today = calendarToday();
    CalendarCard::Params params = rangeCalendarParams(today, m_params.startDate, m_params.endDate, m_params.onChanged);
    // The earliest pickable day is fixed; the latest is the date part of lastDate, or a default
    // worked out from today.
    params.firstDate = QDate(1970, 1, 1);
    params.lastDate = m_params.lastDate ? m_params.lastDate->date() : defaultLastCalendarDate(today);
    auto *card = new CalendarCard(std::move(params));
    card->setObjectName(QStringLiteral("rangeDateCalendar"));
    KitFlyout::open(this, card);
    return card;
}

void RangeDateSelector::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The border path is inset half a pixel so its one-pixel pen falls on whole pixels.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath path = KitPaint::roundedRect(box, BorderRadius::all(4));
    painter.fillPath(path, KitTheme::surface);
    painter.setPen(QPen(kLine, 1));
    painter.drawPath(path);
    // With antialiasing off, the divider is a sharp one-pixel column between the top and bottom
    // border lines.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(kTitleWidth, 1, 1, height() - 2), kLine);
}
