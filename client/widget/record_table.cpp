#include "widget/record_table.h"

#include "theme/kit_theme.h"
#include "theme/table_theme.h"
#include "widget/kit_accessible.h"
#include "widget/kit_focus.h"
#include "widget/kit_painting.h"
#include "widget/no_data_list.h"
#include "widget/radio_group.h"
#include "widget/round_avatar.h"
#include "widget/scroll_bar_shell.h"
#include "widget/table_header.h"
#include "widget/toggle_switch.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include <limits>

namespace {

constexpr int kAvatarGap = 8;
constexpr int kTagMinimumWidth = 40;
constexpr int kTagHeight = 20;
constexpr int kTagPadding = 6;
constexpr int kTagRadius = 3;
constexpr int kRingPadding = 4;
constexpr int kRingRadius = 4;
// A radio mark's ring follows the corners of the kit's radio choice.
constexpr int kRadioRingRadius = 2;

// The size a QLabel showing `text` in `font` asks for.
QSize labelSize(const QFont &font, const QString &text)
{
    return QFontMetrics(font).boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, text).size();
}

// `size` centred in `area` as a box layout centres a widget.
QRect centred(const QRect &area, const QSize &size)
{
    return QRect(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2,
        size.width(), size.height());
}

// The lines `text` shows within `width`: broken where it breaks, wrapped at
// word boundaries (anywhere in a word wider than the line), and at most
// `most` of them, the last one ending in an ellipsis when more is left.
QStringList wrappedLines(const QString &text, const QFont &font, int width, int most)
{
    QStringList lines;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (qsizetype p = 0; p < paragraphs.size() && lines.size() < most; ++p) {
        QTextLayout layout(paragraphs.at(p), font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            if (lines.size() == most - 1) {
                // The last line shown takes all that is left, cut to fit.
                const QString rest = paragraphs.mid(p).join(QLatin1Char(' ')).mid(line.textStart());
                lines.append(QFontMetrics(font).elidedText(rest, Qt::ElideRight, width));
                break;
            }
            lines.append(paragraphs.at(p).mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    return lines;
}

CellTone toneOf(const QVariant &value, CellTone fallback)
{
    return value.isValid() ? CellTone(value.toInt()) : fallback;
}

void paintSwitch(QPainter *painter, const QRect &rect, bool on)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setPen(Qt::NoPen);
    painter->setBrush(on ? KitTheme::blue : TableTheme::switchOffTrack);
    painter->drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const qreal inset = 2;
    const qreal knob = track.height() - 2 * inset;
    const qreal x = on ? track.right() - inset - knob : track.left() + inset;
    painter->setBrush(TableTheme::switchKnob);
    painter->drawEllipse(QRectF(x, track.top() + inset, knob, knob));
    painter->restore();
}

void paintTag(QPainter *painter, const QRect &cell, const QString &text, const QColor &color)
{
    const QFont font = TextStyles::caption.font();
    const int width = qMax(kTagMinimumWidth, QFontMetrics(font).horizontalAdvance(text) + 2 * kTagPadding);
    const QRect tag(cell.center().x() - width / 2, cell.center().y() - kTagHeight / 2, width, kTagHeight);
    QColor fill = color;
    fill.setAlpha(0x1A);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(color, 1));
    painter->setBrush(fill);
    painter->drawRoundedRect(QRectF(tag).adjusted(0.5, 0.5, -0.5, -0.5), kTagRadius, kTagRadius);
    painter->setFont(font);
    painter->drawText(tag, Qt::AlignCenter, text);
    painter->restore();
}

void paintRing(QPainter *painter, const QRectF &rect, qreal radius)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    const qreal half = KitTheme::focusRingWidth / 2.0;
    painter->setPen(QPen(KitTheme::focusRing, KitTheme::focusRingWidth));
    painter->drawPath(KitPaint::roundedRect(rect.adjusted(half, half, -half, -half), BorderRadius::all(radius)));
    painter->restore();
}

} // namespace

// ---- the delegate ----------------------------------------------------------

RecordDelegate::RecordDelegate(RecordTableLook look, QObject *parent) : QStyledItemDelegate(parent), m_look(look) { }

QColor RecordDelegate::toneColor(CellTone tone)
{
    switch (tone) {
    case CellTone::Link:
        return KitTheme::blue;
    case CellTone::Paid:
        return TableTheme::paid;
    case CellTone::Cancelled:
        return KitTheme::tabBlue;
    case CellTone::Remove:
        return TableTheme::removeLink;
    case CellTone::Danger:
        return KitTheme::error;
    case CellTone::Holder:
        return KitTheme::searchButton;
    case CellTone::Unpaid:
    case CellTone::Ordinary:
        break;
    }
    return KitTheme::text;
}

QList<QRect> RecordDelegate::controlRects(const QModelIndex &index, const QRect &cell) const
{
    // Controls are centred above the row's bottom line.
    const QRect area = cell.adjusted(0, 0, 0, -1);
    if (index.data(RecordTableModel::SwitchRole).isValid())
        return {centred(area, QSize(ToggleSwitch::kWidth, ToggleSwitch::kHeight))};
    // Where a label-less radio choice sits when a layout centres it.
    if (index.data(RecordTableModel::RadioRole).isValid())
        return {centred(area, RadioChoice::sizeFor(QString()))};
    const QStringList actions = index.data(RecordTableModel::ActionsRole).toStringList();
    if (actions.isEmpty())
        return {};
    const QFont font = m_look.link.font();
    const int height = m_look.linkHeight > 0 ? m_look.linkHeight : area.height();
    QList<int> widths;
    int total = m_look.linkSpacing * int(actions.size() - 1);
    for (const QString &action : actions) {
        widths.append(qMax(m_look.linkMinimumWidth, labelSize(font, action).width()));
        total += widths.last();
    }
    int x = area.left() + (area.width() - total + (m_look.oddPixelRight ? 0 : 1)) / 2;
    const int top = area.top() + (area.height() - height) / 2;
    QList<QRect> rects;
    for (int width : std::as_const(widths)) {
        rects.append(QRect(x, top, width, height));
        x += width + m_look.linkSpacing;
    }
    return rects;
}

void RecordDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const QRect cell = option.rect;
    const auto *view = qobject_cast<const RecordTableView *>(option.widget);
    const bool hovered = view && view->hoveredRow() == index.row();
    const bool chosen = option.state & QStyle::State_Selected;
    painter->fillRect(cell, chosen || hovered ? KitTheme::rowChosen : m_look.rowColor);
    // The row's lines: at its foot, and down the table's two outer edges.
    if (m_look.rowLines) {
        painter->fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), KitTheme::line);
        if (index.column() == 0)
            painter->fillRect(QRect(cell.left(), cell.top(), 1, cell.height()), KitTheme::line);
        if (index.column() == index.model()->columnCount() - 1)
            painter->fillRect(QRect(cell.right(), cell.top(), 1, cell.height()), KitTheme::line);
    }
    // A cell shows its controls or its text, not both.
    if (!paintControls(painter, option, index))
        paintText(painter, cell, index);

    // The row itself has the keyboard: a ring round the whole row, drawn cell by cell.
    if (view && KitFocus::showsRing(view) && view->focusedRow() == index.row() && !view->focusedControl().isValid()) {
        const QRect row(view->visualRect(index.siblingAtColumn(0)).topLeft(),
            view->visualRect(index.siblingAtColumn(index.model()->columnCount() - 1)).bottomRight());
        painter->setClipRect(cell);
        paintRing(painter, QRectF(row.adjusted(1, 1, -1, -1)), kRingRadius);
    }
    painter->restore();
}

void RecordDelegate::paintText(QPainter *painter, const QRect &cell, const QModelIndex &index) const
{
    const auto tone = toneOf(index.data(RecordTableModel::ToneRole), CellTone::Ordinary);
    const QVariant tag = index.data(RecordTableModel::TagRole);
    if (tag.isValid()) {
        paintTag(painter, cell, tag.toString(), toneColor(tone));
        return;
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect row = m_look.textAboveLine ? cell.adjusted(0, 0, 0, -1) : cell;
    const QVariant icon = index.data(RecordTableModel::IconRole);
    if (icon.isValid()) {
        paintAvatarText(painter, row, icon.toString(), text, toneColor(tone));
        return;
    }
    const QVariant secondLine = index.data(RecordTableModel::SecondLineRole);
    if (text.isEmpty() && !secondLine.isValid())
        return;
    const QFont font = m_look.text.font();
    painter->setFont(font);
    painter->setPen(toneColor(tone));
    const QRect area = row.adjusted(m_look.cellPadding, 0, -m_look.cellPadding, 0);
    const QFontMetrics metrics(font);
    if (const QVariant lines = index.data(RecordTableModel::LinesRole); lines.isValid()) {
        // The lines as one block in the middle, each line centred in it.
        const QString shown = wrappedLines(text, font, area.width(), lines.toInt()).join(QLatin1Char('\n'));
        const int flags = Qt::AlignCenter | Qt::TextWordWrap;
        const int height = metrics.boundingRect(QRect(0, 0, area.width(), area.height()), flags, shown).height();
        painter->setClipRect(cell);
        painter->drawText(
            QRect(area.left(), area.top() + (area.height() - height) / 2, area.width(), height), flags, shown);
    } else if (secondLine.isValid()) {
        // Each line on its own, the pair centred in the row.
        const int lineHeight = metrics.height();
        const int top = area.top() + (area.height() - 2 * lineHeight - 2) / 2;
        painter->drawText(QRect(area.left(), top, area.width(), lineHeight), Qt::AlignCenter,
            metrics.elidedText(text, Qt::ElideRight, area.width()));
        painter->drawText(QRect(area.left(), top + lineHeight + 2, area.width(), lineHeight), Qt::AlignCenter,
            metrics.elidedText(secondLine.toString(), Qt::ElideRight, area.width()));
    } else {
        painter->drawText(area, Qt::AlignCenter, metrics.elidedText(text, Qt::ElideRight, area.width()));
    }
}

void RecordDelegate::paintAvatarText(
    QPainter *painter, const QRect &row, const QString &icon, const QString &text, const QColor &color) const
{
    const QFont font = m_look.avatarText.font();
    const int side = m_look.avatarSize;
    QRect avatar(row.left() + m_look.avatarLeft, row.top() + (row.height() - side) / 2, side, side);
    QRect area(avatar.right() + kAvatarGap, row.top(), row.right() - avatar.right() - m_look.avatarTextRightPadding,
        row.height());
    if (m_look.avatarCentred) {
        // The avatar and its text in the middle, the odd pixel on their left,
        // as a row of them between two stretches lays them out.
        const int width = labelSize(font, text).width();
        const int left = row.left() + qMax(0, (row.width() - side - kAvatarGap - width + 1) / 2);
        const int textLeft = left + side + kAvatarGap;
        area = QRect(textLeft, row.top(), qMin(width, row.right() + 1 - textLeft), row.height());
        // RoundAvatar::paint centres its circle on QRect::center(), which
        // rounds down: an even circle lands a pixel up and left of the rect
        // given, so the rect goes a pixel down and right of the place.
        avatar.moveTopLeft(QPoint(left + 1, avatar.top() + 1));
    }
    RoundAvatar::paint(painter, avatar, icon);
    painter->setFont(font);
    painter->setPen(color);
    painter->drawText(
        area, Qt::AlignLeft | Qt::AlignVCenter, painter->fontMetrics().elidedText(text, Qt::ElideRight, area.width()));
}

bool RecordDelegate::paintControls(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QList<QRect> rects = controlRects(index, option.rect);
    if (rects.isEmpty())
        return false;
    const auto *view = qobject_cast<const RecordTableView *>(option.widget);
    const RecordControl focused = view && KitFocus::showsRing(view) ? view->focusedControl() : RecordControl {};
    const bool focusHere = focused.row == index.row() && focused.column == index.column();
    const QVariant on = index.data(RecordTableModel::SwitchRole);
    if (on.isValid()) {
        paintSwitch(painter, rects.first(), on.toBool());
        if (focusHere)
            paintRing(painter, QRectF(rects.first()), ToggleSwitch::kHeight / 2.0);
        return true;
    }
    const QVariant chosen = index.data(RecordTableModel::RadioRole);
    if (chosen.isValid()) {
        RadioChoice::paint(painter, rects.first(), QString(), chosen.toBool());
        if (focusHere)
            paintRing(painter, QRectF(rects.first()), kRadioRingRadius);
        return true;
    }
    const QStringList actions = index.data(RecordTableModel::ActionsRole).toStringList();
    const QVariantList tones = index.data(RecordTableModel::ActionTonesRole).toList();
    const QFont font = m_look.link.font();
    painter->setFont(font);
    for (qsizetype i = 0; i < actions.size() && i < rects.size(); ++i) {
        const QRect control = rects.at(i);
        // A button's label sits centred in it; a bare link's text sits where
        // a label filling the row puts it, a pixel above the click area's centre.
        const QRect label
            = m_look.linkHeight > 0 ? centred(control, labelSize(font, actions.at(i))) : control.translated(0, -1);
        painter->setPen(toneColor(toneOf(tones.value(i), CellTone::Link)));
        painter->drawText(label, m_look.linkAlignment, actions.at(i));
        if (focusHere && focused.index == i) {
            const int height = qMin(control.height(), QFontMetrics(font).height() + 2 * kRingPadding);
            const QRect ring = m_look.linkHeight > 0
                ? control
                : QRect(control.left() - kRingPadding, control.center().y() - height / 2,
                    control.width() + 2 * kRingPadding, height);
            paintRing(painter, QRectF(ring), kRingRadius);
        }
    }
    return true;
}

QSize RecordDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_look.rowHeight);
}

// ---- accessibility -----------------------------------------------------------

namespace {

// One painted part of a table to assistive tools: a control (a button or a
// check box that can be pressed) or a cell's text.
class RecordPartAccessible : public KitAccessible::PaintedPart<RecordTableView>, public QAccessibleActionInterface {
public:
    RecordPartAccessible(RecordTableView *view, RecordControl part) : PaintedPart(view), m_part(part) { }

    bool isValid() const override
    {
        if (!owner() || m_part.row >= owner()->model()->rowCount() || m_part.column >= owner()->model()->columnCount())
            return false;
        return !isControl() || m_part.index < owner()->controls(m_part.row).size();
    }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || t != QAccessible::Name)
            return {};
        if (isControl())
            return owner()->controlText(m_part);
        return index().data(Qt::AccessibleTextRole).toString();
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = isControl() ? owner()->controlRect(m_part) : owner()->visualRect(index());
        return QRect(owner()->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override
    {
        if (!isControl())
            return QAccessible::Cell;
        if (isValid() && owner()->isRadio(m_part))
            return QAccessible::RadioButton;
        return isValid() && owner()->isSwitch(m_part) ? QAccessible::CheckBox : QAccessible::Button;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        if (isControl()) {
            state.focusable = true;
            state.focused = owner()->hasFocus() && owner()->focusedControl() == m_part;
            if (owner()->isSwitch(m_part)) {
                state.checkable = true;
                state.checked = index().data(RecordTableModel::SwitchRole).toBool();
            } else if (owner()->isRadio(m_part)) {
                state.checkable = true;
                state.checked = index().data(RecordTableModel::RadioRole).toBool();
            }
        }
        state.selected = owner()->selectionModel()->isRowSelected(m_part.row, {});
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface && isControl())
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    QStringList actionNames() const override
    {
        if (!isValid())
            return {};
        // A radio mark is pressed to choose its row, as the kit's radio choice is.
        if (owner()->isRadio(m_part))
            return {pressAction(), toggleAction()};
        return {owner()->isSwitch(m_part) ? toggleAction() : pressAction()};
    }
    void doAction(const QString &actionName) override
    {
        if (isValid() && actionNames().contains(actionName))
            owner()->trigger(m_part);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    bool isControl() const { return m_part.index >= 0; }
    QModelIndex index() const { return owner()->model()->index(m_part.row, m_part.column); }

    RecordControl m_part;
};

// The table to assistive tools: its parts row by row, each cell's controls
// in place of the cell when it has some.
class RecordTableAccessible : public QAccessibleWidget {
public:
    explicit RecordTableAccessible(RecordTableView *view) : QAccessibleWidget(view, QAccessible::Table) { }

    ~RecordTableAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(parts().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<RecordControl> all = parts();
        if (index < 0 || index >= all.size())
            return nullptr;
        return interfaceFor(all.at(index));
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const QList<RecordControl> all = parts();
        for (int i = 0; i < all.size(); ++i) {
            const QAccessible::Id id = m_children.value(key(all.at(i)));
            if (id && QAccessible::accessibleInterface(id) == child)
                return i;
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint local = view()->viewport()->mapFromGlobal(QPoint(x, y));
        const RecordControl control = view()->controlAt(local);
        if (control.isValid())
            return interfaceFor(control);
        const QModelIndex index = view()->indexAt(local);
        return index.isValid() ? interfaceFor(RecordControl {index.row(), index.column(), -1}) : nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        const RecordControl focused = view()->focusedControl();
        return view()->hasFocus() && focused.isValid() ? interfaceFor(focused) : nullptr;
    }

    QAccessibleInterface *interfaceFor(const RecordControl &part) const
    {
        const QString k = key(part);
        if (const QAccessible::Id id = m_children.value(k))
            return QAccessible::accessibleInterface(id);
        auto *iface = new RecordPartAccessible(view(), part);
        m_children.insert(k, QAccessible::registerAccessibleInterface(iface));
        return iface;
    }

private:
    RecordTableView *view() const { return static_cast<RecordTableView *>(widget()); }
    static QString key(const RecordControl &part)
    {
        return QStringLiteral("%1:%2:%3").arg(part.row).arg(part.column).arg(part.index);
    }
    QList<RecordControl> parts() const
    {
        QList<RecordControl> all;
        const QAbstractItemModel *model = view()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QList<RecordControl> controls = view()->controls(row);
            for (int column = 0; column < model->columnCount(); ++column) {
                bool hasControls = false;
                for (const RecordControl &control : controls) {
                    if (control.column == column) {
                        all.append(control);
                        hasControls = true;
                    }
                }
                if (!hasControls)
                    all.append(RecordControl {row, column, -1});
            }
        }
        return all;
    }

    mutable QHash<QString, QAccessible::Id> m_children;
};

QAccessibleInterface *recordTableAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("RecordTableView") && object && object->isWidgetType())
        return new RecordTableAccessible(static_cast<RecordTableView *>(object));
    return nullptr;
}

} // namespace

// ---- the view ----------------------------------------------------------------

RecordTableView::RecordTableView(RecordTableModel *model, RecordTableLook look, QWidget *parent)
    : QTableView(parent), m_model(model), m_delegate(new RecordDelegate(look, this))
{
    static const bool accessible = [] {
        QAccessible::installFactory(recordTableAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessible);

    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(look.rowHeight);
    horizontalHeader()->setMinimumSectionSize(1);
    setShowGrid(false);
    // A chosen row is chosen whole; the keyboard moves as keyPressEvent says.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setModel(model);
    setItemDelegate(m_delegate);
    // Each cell paints its own ground; below the last row the page shows
    // through unless the look goes on with the rows' ground (paintEvent).
    setStyleSheet(QStringLiteral("QTableView { background: transparent; border: none; outline: none; }"));
    viewport()->setAutoFillBackground(false);
    connect(model, &QAbstractItemModel::modelReset, this, &RecordTableView::forgetRows);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &RecordTableView::forgetRows);
    connect(model, &QAbstractItemModel::rowsInserted, this, &RecordTableView::followControls);
    followControls();
}

void RecordTableView::followControls()
{
    // One Tab stop while there is something to work, none for rows that
    // only show; a click leaves the keyboard where it was, as the kit's
    // controls do.
    bool reachable = m_rowsActivate && m_model->rowCount() > 0;
    for (int row = 0; !reachable && row < m_model->rowCount(); ++row)
        reachable = !controls(row).isEmpty();
    setFocusPolicy(reachable ? Qt::TabFocus : Qt::NoFocus);
}

void RecordTableView::setHighlightHoveredRow(bool highlight)
{
    m_highlightHovered = highlight;
    if (!highlight)
        setHoveredRow(-1);
}

void RecordTableView::setRowsActivate(bool activate)
{
    m_rowsActivate = activate;
    followControls();
}

QList<RecordControl> RecordTableView::controls(int row) const
{
    QList<RecordControl> all;
    if (row < 0 || row >= m_model->rowCount())
        return all;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const QModelIndex index = m_model->index(row, column);
        if (index.data(RecordTableModel::SwitchRole).isValid() || index.data(RecordTableModel::RadioRole).isValid()) {
            all.append(RecordControl {row, column, 0});
            continue;
        }
        const auto count = index.data(RecordTableModel::ActionsRole).toStringList().size();
        for (int i = 0; i < count; ++i)
            all.append(RecordControl {row, column, i});
    }
    return all;
}

RecordControl RecordTableView::control(int row, const QString &text) const
{
    for (const RecordControl &control : controls(row))
        if (controlText(control) == text)
            return control;
    return {};
}

QRect RecordTableView::controlRect(const RecordControl &control) const
{
    if (!control.isValid())
        return {};
    const QModelIndex index = m_model->index(control.row, control.column);
    return m_delegate->controlRects(index, visualRect(index)).value(control.index);
}

QString RecordTableView::controlText(const RecordControl &control) const
{
    if (!control.isValid())
        return {};
    const QModelIndex index = m_model->index(control.row, control.column);
    if (isSwitch(control)) {
        // A switch says what it turns; the model may say it in words, else the column's title.
        const QString words = index.data(Qt::AccessibleTextRole).toString();
        return words.isEmpty() ? m_model->headerData(control.column, Qt::Horizontal).toString() : words;
    }
    if (isRadio(control)) {
        // A radio mark chooses its row: it is called what the row says.
        const QString words = index.data(Qt::AccessibleTextRole).toString();
        if (!words.isEmpty())
            return words;
        QStringList texts;
        for (int column = 0; column < m_model->columnCount(); ++column) {
            const QModelIndex cell = m_model->index(control.row, column);
            const QVariant said = cell.data(Qt::AccessibleTextRole);
            const QString text = said.isValid() ? said.toString() : cell.data(Qt::DisplayRole).toString();
            if (column != control.column && !text.isEmpty())
                texts.append(text);
        }
        return texts.join(QLatin1Char(' '));
    }
    return index.data(RecordTableModel::ActionsRole).toStringList().value(control.index);
}

bool RecordTableView::isSwitch(const RecordControl &control) const
{
    return control.isValid()
        && m_model->index(control.row, control.column).data(RecordTableModel::SwitchRole).isValid();
}

bool RecordTableView::isRadio(const RecordControl &control) const
{
    return control.isValid() && m_model->index(control.row, control.column).data(RecordTableModel::RadioRole).isValid();
}

RecordControl RecordTableView::controlAt(const QPoint &viewportPos) const
{
    const QModelIndex index = indexAt(viewportPos);
    if (!index.isValid())
        return {};
    const QList<QRect> rects = m_delegate->controlRects(index, visualRect(index));
    for (int i = 0; i < rects.size(); ++i)
        if (rects.at(i).contains(viewportPos))
            return RecordControl {index.row(), index.column(), i};
    return {};
}

void RecordTableView::trigger(const RecordControl &control)
{
    if (!control.isValid() || control.index >= controls(control.row).size())
        return;
    Q_EMIT actionTriggered(control.row, control.column, controlText(control));
}

void RecordTableView::forgetRows()
{
    m_hoveredRow = -1;
    m_focusedRow = -1;
    m_focused = {};
    m_pressed = {};
    followControls();
}

void RecordTableView::setHoveredRow(int row)
{
    if (row == m_hoveredRow)
        return;
    m_hoveredRow = row;
    viewport()->update();
}

void RecordTableView::chooseRow(int row)
{
    const QModelIndex index = m_model->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void RecordTableView::focusRow(int row, int controlPlace)
{
    const QList<RecordControl> rowControls = controls(row);
    // The row itself is a place of its own only where rows open a record.
    const int first = m_rowsActivate || rowControls.isEmpty() ? -1 : 0;
    m_focusedRow = row;
    const int place = qBound(first, controlPlace, int(rowControls.size()) - 1);
    m_focused = place >= 0 ? rowControls.at(place) : RecordControl {};
    chooseRow(row);
    viewport()->update();
    announceFocus();
}

void RecordTableView::announceFocus()
{
    if (!QAccessible::isActive() || !hasFocus() || !m_focused.isValid())
        return;
    auto *table = QAccessible::queryAccessibleInterface(this);
    auto *part = table ? static_cast<RecordTableAccessible *>(table)->interfaceFor(m_focused) : nullptr;
    if (!part)
        return;
    QAccessibleEvent event(part, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void RecordTableView::keyPressEvent(QKeyEvent *event)
{
    const int rows = m_model->rowCount();
    const int place = int(controls(m_focusedRow).indexOf(m_focused));
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (rows > 0) {
            const int step = event->key() == Qt::Key_Up ? -1 : 1;
            focusRow(m_focusedRow < 0 ? 0 : qBound(0, m_focusedRow + step, rows - 1), place);
        }
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (rows > 0)
            focusRow(qMax(m_focusedRow, 0), place + (event->key() == Qt::Key_Left ? -1 : 1));
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_focused.isValid())
            trigger(m_focused);
        else if (m_rowsActivate && m_focusedRow >= 0)
            Q_EMIT rowActivated(m_focusedRow, 0);
        return;
    default:
        event->ignore();
    }
}

void RecordTableView::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    // Reached by Tab: the first row's first place has the keyboard, chosen only once moved to.
    if (m_focusedRow < 0 && m_model->rowCount() > 0) {
        m_focusedRow = 0;
        const QList<RecordControl> first = controls(0);
        m_focused = m_rowsActivate || first.isEmpty() ? RecordControl {} : first.first();
    }
    viewport()->update();
    announceFocus();
}

void RecordTableView::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    viewport()->update();
}

void RecordTableView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    m_pressed = event->button() == Qt::LeftButton ? controlAt(pos) : RecordControl {};
    QTableView::mousePressEvent(event);
    const QModelIndex index = indexAt(pos);
    if (event->button() == Qt::LeftButton && index.isValid()) {
        // The keyboard goes on from the row clicked.
        m_focusedRow = index.row();
        if (m_pressed.isValid())
            m_focused = m_pressed;
        else if (m_focused.row != index.row())
            m_focused = RecordControl {};
        chooseRow(index.row());
    }
}

void RecordTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click works a control again, as a button's does.
    mousePressEvent(event);
}

void RecordTableView::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    const RecordControl pressed = std::exchange(m_pressed, RecordControl {});
    if (pressed.isValid()) {
        if (controlAt(pos) == pressed)
            trigger(pressed);
        return;
    }
    const QModelIndex index = indexAt(pos);
    if (m_rowsActivate && index.isValid())
        Q_EMIT rowActivated(index.row(), index.column());
}

void RecordTableView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (m_highlightHovered)
        setHoveredRow(index.row());
    const bool clickable = controlAt(pos).isValid() || (m_rowsActivate && index.isValid());
    if (clickable)
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
    // Dragging with the button down would choose other rows; a row is chosen by its click.
    if (!(event->buttons() & Qt::LeftButton))
        QTableView::mouseMoveEvent(event);
}

void RecordTableView::leaveEvent(QEvent *event)
{
    setHoveredRow(-1);
    QTableView::leaveEvent(event);
}

void RecordTableView::paintEvent(QPaintEvent *event)
{
    // The rows' ground below the last row too, in the viewport only (the
    // scrollbar's room beside it stays the page's).
    if (m_delegate->look().groundBelowRows)
        QPainter(viewport()).fillRect(viewport()->rect(), TableTheme::rowBackground);
    QTableView::paintEvent(event);
}

void RecordTableView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fitColumns();
}

void RecordTableView::fitColumns()
{
    const auto spans = TableHeader::columnSpans(viewport()->width(), m_model->flexes());
    for (int i = 0; i < spans.size(); ++i)
        setColumnWidth(i, spans[i].second);
}

// ---- the whole table -----------------------------------------------------------

RecordTable::RecordTable(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    Q_ASSERT(m_params.model);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_headerRow = new QHBoxLayout;
    m_headerRow->setContentsMargins(0, 0, 0, 0);
    m_header = new TableHeader({m_params.model->columns(), true});
    m_headerRow->addWidget(m_header);
    column->addLayout(m_headerRow);

    m_params.model->setParent(this);
    m_view = new RecordTableView(m_params.model, m_params.look);
    m_view->setObjectName(m_params.viewName);
    m_view->setHighlightHoveredRow(m_params.highlightHoveredRow);
    m_view->setRowsActivate(m_params.rowsActivate);
    if (m_params.fitRows) {
        m_view->setFrameShape(QFrame::NoFrame);
        m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column->addWidget(m_view);
    } else {
        m_shell = new ScrollBarShell({m_view});
        column->addWidget(m_shell, 1);
        m_noData = new NoDataList;
        // Where the header runs over the scrollbar, the empty list keeps the bar's room as the rows do.
        if (m_params.headerOverScrollBar)
            m_noData->setContentsMargins(0, 0, ScrollBarShell::kThickness, 0);
        column->addWidget(m_noData, 1);
    }

    if (m_params.pager) {
        column->addSpacing(20);
        m_paginator = new Paginator(*m_params.pager);
        column->addWidget(m_paginator);
    }
    connect(m_params.model, &QAbstractItemModel::modelReset, this, &RecordTable::followRowCount);
    connect(m_params.model, &QAbstractItemModel::rowsInserted, this, &RecordTable::followRowCount);
    connect(m_params.model, &QAbstractItemModel::rowsRemoved, this, &RecordTable::followRowCount);
    followRowCount();
}

void RecordTable::followRowCount()
{
    const int rows = m_view->model()->rowCount();
    if (m_params.fitRows) {
        m_view->setFixedHeight(rows * m_params.look.rowHeight);
        return;
    }
    const bool empty = rows == 0;
    m_shell->setVisible(!empty);
    m_noData->setVisible(empty);
    // The rows stop short of the always-shown scrollbar; so does the header, unless it runs over it.
    const bool clear = !m_params.headerOverScrollBar && (!empty || m_params.headerClearsScrollBarWhenEmpty);
    m_headerRow->setContentsMargins(0, 0, clear ? ScrollBarShell::kThickness : 0, 0);
}

void RecordTable::showPage(qint64 total, int currentPage)
{
    if (!m_paginator)
        return;
    m_paginator->setTotal(int(qBound<qint64>(0, total, qint64(std::numeric_limits<int>::max()))));
    m_paginator->setCurrentPage(currentPage);
}

void RecordTable::setTabPredecessor(QWidget *widget)
{
    m_tabPredecessor = widget;
    chainTabOrder();
}

void RecordTable::chainTabOrder()
{
    // Tab order is a window's: a table not yet placed in one waits for its showing.
    if (m_tabPredecessor && m_tabPredecessor->window() == window())
        QWidget::setTabOrder(m_tabPredecessor, m_view);
}

void RecordTable::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    chainTabOrder();
}
