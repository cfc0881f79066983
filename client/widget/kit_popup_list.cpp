/*
 * Builds a pop-up list card and the row painting its lists share. open works out the height limit
 * and minimum width from the anchor and picks an accessible name. It then builds the card and
 * hands it to KitFlyout. The constructor fills a KitListWidget with one item per entry, styles it
 * through KitListLook::applyTo (which installs RowDelegate), and sizes both list and card from the
 * row count. Clicks and activation both go to choose, which runs at most once per card: it closes
 * the flyout, then calls the entry's action. The card paints its own rounded surface behind the
 * transparent list.
 */
#include "widget/kit_popup_list.h"

#include "theme/kit_theme.h"
#include "widget/kit_flyout.h"
#include "widget/kit_painting.h"
#include "widget/scroll_bar_shell.h"

#include <QAccessible>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

constexpr int kPadding = 4; // above the first row and under the last
// Item data role that carries an entry's checked flag from the constructor to RowDelegate::paint.
constexpr int kCheckedRole = Qt::UserRole + 1;

class RowDelegate : public QStyledItemDelegate {
public:
    RowDelegate(const KitListLook &look, QObject *parent) : QStyledItemDelegate(parent), m_look(look) { }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
        // Current is read from the view's currentIndex, not from the selection; with no view in
        // the option, no row counts as current.
        const bool current = view && view->currentIndex() == index;
        painter->save();
        if (current)
            painter->fillRect(option.rect, m_look.currentFill);
        QColor ink = m_look.text.color;
        // A checked row stays blue even while current; currentText applies only to an unchecked
        // current row, and only when it was set.
        if (index.data(kCheckedRole).toBool())
            ink = KitTheme::blue;
        else if (current && m_look.currentText.isValid())
            ink = m_look.currentText;
        painter->setFont(m_look.text.font());
        painter->setPen(ink);
        // Text is inset by m_look.inset on both sides and elided to the width left, so a long
        // label ends in an ellipsis.
        const QRect area = option.rect.adjusted(m_look.inset, 0, -m_look.inset, 0);
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
            painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, area.width()));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QFontMetrics metrics(m_look.text.font());
        // The width is the whole label plus both insets, unelided, so sizeHintForColumn in the
        // constructor gets the widest label: a 100 px label with inset 16 asks for 132 px. The
        // height is always the look's row height.
        const int width = metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 2 * m_look.inset;
        Q_UNUSED(option)
        return {width, m_look.rowHeight};
    }

private:
    KitListLook m_look;
};

} // namespace

void KitListWidget::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // QListWidget's own handler runs only while the list has focus; otherwise the
    // QAbstractItemView handler is called directly, skipping QListWidget's.
    if (hasFocus())
        QListWidget::currentChanged(current, previous);
    else
        QAbstractItemView::currentChanged(current, previous);
}

void KitListLook::applyTo(QListWidget *list) const
{
    // The delegate is parented to the list and holds a copy of this look, so later edits to the
    // look do not reach it.
    list->setItemDelegate(new RowDelegate(*this, list));
    list->setFrameShape(QFrame::NoFrame);
    list->setUniformItemSizes(true);
    list->setMouseTracking(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->verticalScrollBar()->setStyleSheet(ScrollBarShell::scrollBarStyleSheet(KitTheme::frame));
    list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; outline: none; }"));
    if (currentFollowsPointer) {
        // Mouse tracking, set above, makes entered fire on plain hover, so the current row follows
        // the pointer without a press.
        QObject::connect(list, &QListWidget::entered, list, [list](const QModelIndex &index) {
            list->setCurrentIndex(index);
            list->viewport()->update();
        });
    }
    // The whole viewport is repainted on every current-row change, so the previous row loses its
    // fill as the new one gains it.
    QObject::connect(list, &QListWidget::currentRowChanged, list, [list] { list->viewport()->update(); });
}

KitPopupList *KitPopupList::open(QWidget *anchor, QList<Entry> entries, const Options &options)
{
    // Without an anchor the height limit falls back to 400 px; the width is never below the
    // anchor's own width.
    const int maxHeight = anchor ? KitFlyout::roomFor(anchor) : 400;
    const int minWidth = qMax(options.minWidth, anchor ? anchor->width() : 0);
    QString name = options.accessibleName;
    // An explicit accessibleName wins; otherwise the anchor's accessible interface name is used,
    // or its accessibleName property when Qt gives no interface.
    if (name.isEmpty() && anchor) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(anchor);
        name = face ? face->text(QAccessible::Name) : anchor->accessibleName();
    }
    auto *card = new KitPopupList(std::move(entries), options, maxHeight, minWidth, name);
    KitFlyout::open(anchor, card, options.alignment);
    return card;
}

KitPopupList::KitPopupList(
    QList<Entry> entries, const Options &options, int maxHeight, int minWidth, const QString &accessibleName)
    : m_entries(std::move(entries)), m_rowHeight(options.look.rowHeight)
{
    setObjectName(options.objectName);
    setProperty("cornerRadius", KitTheme::cornerRadius);
    setAttribute(Qt::WA_TranslucentBackground);

    m_list = new KitListWidget(this);
    m_list->setObjectName(QStringLiteral("popupListRows"));
    m_list->setAccessibleName(accessibleName);
    options.look.applyTo(m_list);
    // The chosen entry is the current row; with none chosen no row is until
    // the pointer or the arrow keys make one.
    int current = -1;
    // Items are added in entry order, so list rows and m_entries indexes match, which choose
    // relies on. With several checked entries, the last one becomes current.
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        auto *item = new QListWidgetItem(m_entries.at(i).label, m_list);
        item->setData(kCheckedRole, m_entries.at(i).checked);
        if (m_entries.at(i).checked)
            current = int(i);
    }
    setFocusProxy(m_list);

    // As many rows as fit, never more than the kit allows, at least one.
    const int fitting = qMax(1, (maxHeight - 2 * kPadding) / m_rowHeight);
    const int rows = qMax(1, std::min({int(m_entries.size()), KitTheme::popupMaxRows, fitting}));
    // Room for the scrollbar is added only when rows are hidden, so the bar does not cover the
    // widest label.
    const int scrollRoom = int(m_entries.size()) > rows ? ScrollBarShell::kThickness + 4 : 0;
    const int width = qMax(minWidth, m_list->sizeHintForColumn(0) + scrollRoom);
    // The list is exactly rows * rowHeight tall, so visibleRows gives back this row count.
    m_list->setGeometry(0, kPadding, width, rows * m_rowHeight);
    resize(width, rows * m_rowHeight + 2 * kPadding);
    if (current >= 0) {
        m_list->setCurrentRow(current);
        m_list->scrollToItem(m_list->currentItem(), QAbstractItemView::PositionAtCenter);
    } else {
        m_list->setCurrentRow(-1);
    }

    connect(m_list, &QListWidget::clicked, this, [this](const QModelIndex &index) { choose(index.row()); });
    connect(m_list, &QListWidget::activated, this, [this](const QModelIndex &index) { choose(index.row()); });
}

int KitPopupList::visibleRows() const
{
    // Integer division, so a partly shown row does not count.
    return m_list->height() / m_rowHeight;
}

void KitPopupList::choose(int row)
{
    // Out-of-range rows, and every call after the first choice, do nothing.
    if (m_chosen || row < 0 || row >= m_entries.size())
        return;
    m_chosen = true;
    // Closed first: the entry's action may rebuild or leave the screen.
    const std::function<void()> action = m_entries.at(row).onChosen;
    KitFlyout::closeFlyoutOf(this);
    if (action)
        action();
}

void KitPopupList::paintEvent(QPaintEvent *)
{
    // Fills the rounded card with the surface colour; WA_TranslucentBackground, set in the
    // constructor, leaves the corners outside it clear.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(
        KitPaint::roundedRect(QRectF(rect()), BorderRadius::all(KitTheme::cornerRadius)), KitTheme::surface);
}
