/*
 * Builds the time picker card: two KitListWidget columns, hours 00 to 23 and the caller's minutes,
 * above a footer with cancel and confirm buttons. Enter in either column and the confirm button
 * both go through confirm, which reads chosenTime from the two current rows, closes the flyout,
 * then calls onPicked. Cancel only closes the flyout. showTimePicker widens the card to its
 * anchor, takes an accessible name from the anchor when none is given, and opens the card in a
 * KitFlyout.
 */
#include "widget/time_picker.h"

#include "theme/kit_theme.h"
#include "widget/common_button.h"
#include "widget/common_select_button.h"
#include "widget/kit_flyout.h"
#include "widget/kit_painting.h"
#include "widget/kit_popup_list.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kPadding = 6;

QString twoDigits(int value)
{
    // Pads to two digits with a leading zero: 7 gives "07", while 15 stays "15".
    return QString::number(value).rightJustified(2, u'0');
}

// One column of the picker. Enter in it confirms the card.
QListWidget *makeColumn(const QStringList &labels, int currentRow, const QString &objectName,
    const std::function<void()> &onEnter, QWidget *parent)
{
    auto *list = new KitListWidget(parent);
    list->setObjectName(objectName);
    KitListLook look;
    look.currentFollowsPointer = false;
    look.currentText = KitTheme::blue;
    look.inset = 24;
    look.applyTo(list);
    for (const QString &label : labels) {
        auto *item = new QListWidgetItem(label, list);
        item->setTextAlignment(Qt::AlignCenter);
    }
    // A row of -1, which the minute column gets when its minute is not offered, starts on the
    // first row.
    list->setCurrentRow(qMax(0, currentRow));
    // Exactly kVisibleRows rows show at once; the rest scroll.
    list->setFixedHeight(TimePickerCard::kVisibleRows * look.rowHeight);

    class EnterFilter : public QObject {
    public:
        EnterFilter(std::function<void()> action, QObject *parent) : QObject(parent), m_action(std::move(action)) { }

    protected:
        bool eventFilter(QObject *, QEvent *event) override
        {
            // Only Return and Enter key presses are taken: they run the action and go no further,
            // while every other event passes on to the list.
            if (event->type() != QEvent::KeyPress)
                return false;
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key != Qt::Key_Return && key != Qt::Key_Enter)
                return false;
            m_action();
            return true;
        }

    private:
        std::function<void()> m_action;
    };
    // The filter is a child of the list, so it is deleted along with it.
    list->installEventFilter(new EnterFilter(onEnter, list));
    return list;
}

} // namespace

TimePickerCard::TimePickerCard(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("timePicker"));
    setProperty("cornerRadius", KitTheme::cornerRadius);
    setAttribute(Qt::WA_TranslucentBackground);

    QStringList hourLabels;
    for (int hour = 0; hour < 24; ++hour)
        hourLabels.append(twoDigits(hour));
    QStringList minuteLabels;
    for (int minute : m_params.minutes)
        minuteLabels.append(twoDigits(minute));

    const auto onEnter = [this] { confirm(); };
    m_hours = makeColumn(hourLabels, m_params.hour, QStringLiteral("timePickerHours"), onEnter, this);
    // indexOf gives -1 when the opening minute is not among those offered, which makeColumn turns
    // into the first row.
    m_minutes = makeColumn(minuteLabels, int(m_params.minutes.indexOf(m_params.minute)),
        QStringLiteral("timePickerMinutes"), onEnter, this);
    // With a name the columns are called, for instance, "Start 小时"; without one just "小时" and
    // "分钟".
    const QString prefix = m_params.name.isEmpty() ? QString() : m_params.name + QLatin1Char(' ');
    m_hours->setAccessibleName(prefix + QStringLiteral("小时"));
    m_minutes->setAccessibleName(prefix + QStringLiteral("分钟"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, kPadding, 0, 0);
    column->setSpacing(0);
    auto *lists = new QHBoxLayout;
    lists->setSpacing(0);
    lists->addWidget(m_hours, 1);
    lists->addWidget(m_minutes, 1);
    column->addLayout(lists);

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(10, 10, 10, 10);
    footer->setSpacing(10);
    footer->addStretch(1);
    CommonButton *cancel
        = textButton({QStringLiteral("取消"), 60, 28, false, [this] { KitFlyout::closeFlyoutOf(this); }});
    cancel->setObjectName(QStringLiteral("timePickerCancel"));
    m_confirm = textButton({QStringLiteral("确定"), 60, 28, true, [this] { confirm(); }});
    m_confirm->setObjectName(QStringLiteral("timePickerConfirm"));
    footer->addWidget(cancel);
    footer->addWidget(m_confirm);
    column->addLayout(footer);

    // Focus given to the card lands on the hour column.
    setFocusProxy(m_hours);
    // Height is the top padding, kVisibleRows list rows and the footer.
    setFixedSize(m_params.width, kPadding + kVisibleRows * KitTheme::listRowHeight + kFooterHeight);
    // The opening time in view, as a wheel shows it.
    m_hours->scrollToItem(m_hours->currentItem(), QAbstractItemView::PositionAtTop);
}

QString TimePickerCard::chosenTime() const
{
    const int hour = qMax(0, m_hours->currentRow());
    // A minute row out of range, or no current row, reads as minute 0.
    const int minute = m_params.minutes.value(qMax(0, m_minutes->currentRow()), 0);
    return twoDigits(hour) + u':' + twoDigits(minute);
}

void TimePickerCard::confirm()
{
    const QString time = chosenTime();
    // Closed first: the owner may rebuild what opened the picker.
    const auto picked = m_params.onPicked;
    KitFlyout::closeFlyoutOf(this);
    if (picked)
        picked(time);
}

void TimePickerCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(
        KitPaint::roundedRect(QRectF(rect()), BorderRadius::all(KitTheme::cornerRadius)), KitTheme::surface);
    // The line between the columns and above the buttons.
    painter.setPen(KitTheme::lineSoft);
    const int listsBottom = kPadding + kVisibleRows * KitTheme::listRowHeight;
    // The vertical line sits at mid-width, between the two columns that share the width with equal
    // stretch.
    painter.drawLine(width() / 2, kPadding, width() / 2, listsBottom);
    painter.drawLine(0, listsBottom, width(), listsBottom);
}

void TimePickerCard::mousePressEvent(QMouseEvent *event)
{
    // A click on the card's empty parts stays on the card.
    event->accept();
}

TimePickerCard *showTimePicker(QWidget *anchor, TimePickerCard::Params params)
{
    // The card is never narrower than its anchor; a null anchor keeps the given width.
    if (anchor)
        params.width = qMax(params.width, anchor->width());
    if (params.name.isEmpty()) {
        // A select button's own label is used first; any other anchor gives its accessible name.
        if (const auto *select = qobject_cast<const CommonSelectButton *>(anchor)) {
            params.name = select->accessibleLabel();
        } else if (QAccessibleInterface *face = anchor ? QAccessible::queryAccessibleInterface(anchor) : nullptr) {
            params.name = face->text(QAccessible::Name);
        }
    }
    auto *card = new TimePickerCard(std::move(params));
    KitFlyout::open(anchor, card);
    return card;
}
