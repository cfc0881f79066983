#include "widget/month_day_picker.h"

#include "theme/kit_theme.h"
#include "widget/common_button.h"
#include "widget/kit_flyout.h"
#include "widget/kit_painting.h"
#include "widget/kit_popup_list.h"

#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kPadding = 6;
// Any leap year: a birthday may be 29 February.
constexpr int kLeapYear = 2000;

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

// Enter in a column confirms the card.
class EnterFilter : public QObject {
public:
    EnterFilter(std::function<void()> action, QObject *parent) : QObject(parent), m_action(std::move(action)) { }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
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

QListWidget *makeColumn(const QString &objectName, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(objectName);
    KitListLook look;
    look.currentFollowsPointer = false;
    look.currentText = KitTheme::blue;
    look.inset = 24;
    look.applyTo(list);
    list->setFixedHeight(MonthDayPickerCard::kVisibleRows * look.rowHeight);
    return list;
}

} // namespace

MonthDayPickerCard::MonthDayPickerCard(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("monthDayPicker"));
    setProperty("cornerRadius", KitTheme::cornerRadius);
    setAttribute(Qt::WA_TranslucentBackground);

    m_months = makeColumn(QStringLiteral("monthDayPickerMonths"), this);
    for (int month = 1; month <= 12; ++month)
        (new QListWidgetItem(twoDigits(month), m_months))->setTextAlignment(Qt::AlignCenter);
    m_months->setCurrentRow(qBound(1, m_params.month, 12) - 1);
    m_days = makeColumn(QStringLiteral("monthDayPickerDays"), this);
    fillDays(m_params.day);
    // A shorter month keeps the day where it can.
    connect(m_months, &QListWidget::currentRowChanged, this, [this] { fillDays(m_days->currentRow() + 1); });
    for (QListWidget *column : {m_months, m_days})
        column->installEventFilter(new EnterFilter([this] { confirm(); }, column));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, kPadding, 0, 0);
    column->setSpacing(0);
    auto *lists = new QHBoxLayout;
    lists->setSpacing(0);
    lists->addWidget(m_months, 1);
    lists->addWidget(m_days, 1);
    column->addLayout(lists);

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(10, 10, 10, 10);
    footer->setSpacing(10);
    footer->addStretch(1);
    CommonButton *cancel
        = textButton({QStringLiteral("取消"), 60, 28, false, [this] { KitFlyout::closeFlyoutOf(this); }});
    cancel->setObjectName(QStringLiteral("monthDayPickerCancel"));
    m_confirm = textButton({QStringLiteral("确定"), 60, 28, true, [this] { confirm(); }});
    m_confirm->setObjectName(QStringLiteral("monthDayPickerConfirm"));
    footer->addWidget(cancel);
    footer->addWidget(m_confirm);
    column->addLayout(footer);

    setFocusProxy(m_months);
    setFixedSize(m_params.width, kPadding + kVisibleRows * KitTheme::listRowHeight + kFooterHeight);
    m_months->scrollToItem(m_months->currentItem(), QAbstractItemView::PositionAtTop);
    m_days->scrollToItem(m_days->currentItem(), QAbstractItemView::PositionAtTop);
}

void MonthDayPickerCard::fillDays(int day)
{
    const int days = QDate(kLeapYear, m_months->currentRow() + 1, 1).daysInMonth();
    const QSignalBlocker quiet(m_days);
    m_days->clear();
    for (int d = 1; d <= days; ++d)
        (new QListWidgetItem(twoDigits(d), m_days))->setTextAlignment(Qt::AlignCenter);
    m_days->setCurrentRow(qBound(1, day, days) - 1);
}

QString MonthDayPickerCard::chosenMonthDay() const
{
    return twoDigits(m_months->currentRow() + 1) + u'-' + twoDigits(m_days->currentRow() + 1);
}

void MonthDayPickerCard::confirm()
{
    const QString monthDay = chosenMonthDay();
    // Closed first: the owner may rebuild what opened the picker.
    const auto picked = m_params.onPicked;
    KitFlyout::closeFlyoutOf(this);
    if (picked)
        picked(monthDay);
}

void MonthDayPickerCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(KitPaint::roundedRect(QRectF(rect()), BorderRadius::all(KitTheme::cornerRadius)), Qt::white);
    painter.setPen(KitTheme::lineSoft);
    const int listsBottom = kPadding + kVisibleRows * KitTheme::listRowHeight;
    painter.drawLine(width() / 2, kPadding, width() / 2, listsBottom);
    painter.drawLine(0, listsBottom, width(), listsBottom);
}

void MonthDayPickerCard::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

MonthDayPickerCard *showMonthDayPicker(QWidget *anchor, MonthDayPickerCard::Params params)
{
    if (anchor)
        params.width = qMax(params.width, anchor->width());
    auto *card = new MonthDayPickerCard(std::move(params));
    KitFlyout::open(anchor, card);
    return card;
}
