/*
 * Builds the booking grid: a table model over the controller, a delegate that paints each cell,
 * the scrolling body, the fixed time row and ground column, and the frame that places them and
 * shows a no-ground label when the loaded list is empty. Controller signals reach the model, which
 * tells the body and headers what to repaint. Taps go back from the body (a release on the pressed
 * cell, Space/Return/Enter, or an accessibility action) to tapCell, and lock presses from the
 * ground column to the frame's onLockTap. The frame's two ScrollOffset members are the positions
 * that the body's bars and both headers write and follow.
 */
#include "pages/primary/booking/content/booking_grid_view.h"

#include "pages/primary/booking/booking_controller.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_data.h"
#include "widget/kit_accessible.h"
#include "widget/kit_focus.h"
#include "widget/kit_painting.h"
#include "widget/scroll_bar_shell.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr qreal kBorderWidth = 0.5;
// A locked cell's image is drawn 22 wide, centred in the cell.
constexpr int kLockImageWidth = 22;
constexpr int kGroundIconWidth = 20;
constexpr int kGroundIconInset = 10;
// The selection badge is a 12-pixel disc set 2 pixels in from a cell's bottom-right corner.
constexpr int kBadge = 12;
constexpr int kBadgeInset = 2;

const QColor kHeaderFill = KitTheme::lineSoft;
const QColor kGroundFill = KitTheme::pageArea;

// Loads each image name once and serves it from the cache afterwards.
const QPixmap &lockImage(const QString &name)
{
    static QHash<QString, QPixmap> images;
    auto found = images.find(name);
    if (found == images.end())
        found = images.insert(name, kitImage(QStringLiteral("assets/images/") + name));
    return *found;
}

// A cell's box with a half-pixel border drawn inside it.
void box(QPainter *painter, const QRect &rect, const QColor &fill)
{
    painter->fillRect(rect, fill);
    QPen pen(KitTheme::line, kBorderWidth);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(rect).adjusted(kBorderWidth / 2, kBorderWidth / 2, -kBorderWidth / 2, -kBorderWidth / 2));
}

void image(QPainter *painter, const QPixmap &pixmap, const QRectF &target)
{
    if (pixmap.isNull())
        return;
    painter->drawPixmap(target, pixmap, QRectF(pixmap.rect()));
}

// An image `width` wide, its height in the image's proportions.
QRectF imageBox(const QPixmap &pixmap, QPointF topLeft, qreal width)
{
    // A null or zero-width image gets a square box; otherwise the height keeps the image's
    // proportions.
    const qreal height = pixmap.isNull() || pixmap.width() == 0 ? width : width * pixmap.height() / pixmap.width();
    return {topLeft, QSizeF(width, height)};
}

void checkBadge(QPainter *painter, const QRect &cell)
{
    // QRect::right() is one less than left plus width, hence the +1. For a cell at x 0 and 100
    // wide, the disc's left is 100-2-12 = 86.
    const QRectF disc(
        cell.right() + 1 - kBadgeInset - kBadge, cell.bottom() + 1 - kBadgeInset - kBadge, kBadge, kBadge);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(KitTheme::surface);
    painter->drawEllipse(disc);
    // The check mark, 10 across, in the free slots' blue.
    const QRectF mark = disc.adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.moveTo(mark.left() + mark.width() * 0.18, mark.top() + mark.height() * 0.52);
    path.lineTo(mark.left() + mark.width() * 0.42, mark.top() + mark.height() * 0.76);
    path.lineTo(mark.left() + mark.width() * 0.84, mark.top() + mark.height() * 0.28);
    painter->setPen(QPen(statusColor(CellStatus::Free), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
    // Antialiasing is switched back off, so what paint draws after the badge (the focus ring) is
    // drawn without it.
    painter->setRenderHint(QPainter::Antialiasing, false);
}

int clampScroll(int value, int maximum)
{
    // A negative maximum is raised to 0 first, since std::clamp needs lo <= hi.
    return std::clamp(value, 0, std::max(0, maximum));
}

} // namespace

// ---- Model

BookingGridModel::BookingGridModel(BookingController *controller, QObject *parent)
    : QAbstractTableModel(parent), m_controller(controller), m_rows(controller->rowCount()),
      m_columns(controller->columnCount())
{
    // The counts are taken from the controller at construction, so the table has its size before
    // any signal.
    connect(controller, &BookingController::groundsChanged, this, &BookingGridModel::layoutChangedOrNot);
    connect(controller, &BookingController::timeSlotsChanged, this, &BookingGridModel::layoutChangedOrNot);
    connect(controller, &BookingController::dayBookingsChanged, this, &BookingGridModel::everyCellChanged);
    connect(controller, &BookingController::projectsChanged, this, &BookingGridModel::everyCellChanged);
    connect(controller, &Controller::accountStateCleared, this, &BookingGridModel::layoutChangedOrNot);
    connect(controller, &BookingController::selectionChanged, this, [this](const QList<GridCell> &cells) {
        for (const GridCell &cell : cells) {
            // Only cells below the current counts are repainted; index() would not name a cell
            // past them.
            if (cell.row < m_rows && cell.column < m_columns) {
                const QModelIndex changed = index(cell.row, cell.column);
                Q_EMIT dataChanged(changed, changed);
            }
        }
    });
}

void BookingGridModel::layoutChangedOrNot()
{
    // Only the counts are compared: equal counts mean a repaint of headers and cells, other counts
    // mean a reset.
    if (m_rows == m_controller->rowCount() && m_columns == m_controller->columnCount()) {
        // The same rows and columns with other contents (names, whole-ground
        // locks): a repaint of what shows, not a new layout.
        if (m_rows > 0)
            Q_EMIT headerDataChanged(Qt::Vertical, 0, m_rows - 1);
        if (m_columns > 0)
            Q_EMIT headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
        everyCellChanged();
        return;
    }
    beginResetModel();
    // The new counts are stored between begin and end, so views rebuilding on the reset read the
    // new size.
    m_rows = m_controller->rowCount();
    m_columns = m_controller->columnCount();
    endResetModel();
}

void BookingGridModel::everyCellChanged()
{
    // Skipped when either count is 0, since index(-1, …) names no cell.
    if (m_rows > 0 && m_columns > 0)
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, m_columns - 1));
}

int BookingGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int BookingGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant BookingGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Every role reads the controller at cellMoment; nothing is cached here.
    const CellInfo info = m_controller->cell(index.row(), index.column(), m_controller->cellMoment());
    switch (role) {
    case Qt::DisplayRole:
        return info.shownText();
    case Qt::AccessibleTextRole:
        // value() gives a default-constructed entry for a row or column outside the controller's
        // lists.
        return cellAccessibleName(m_controller->groundList().value(index.row()).groundName,
            m_controller->timeSlots().value(index.column()).time, info);
    case Qt::BackgroundRole:
        return statusColor(info.shown);
    case ShownStatusRole:
        return int(info.shown);
    case TappableRole:
        return info.tappable;
    case SelectedRole:
        return info.selected;
    default:
        return {};
    }
}

QVariant BookingGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole && section >= 0 && section < m_controller->timeSlots().size())
            return m_controller->timeSlots().at(section).time;
        return {};
    }
    if (section < 0 || section >= m_controller->groundList().size())
        return {};
    const GroundRow &ground = m_controller->groundList().at(section);
    if (role == Qt::DisplayRole)
        return ground.groundName;
    if (role == AllLockedRole)
        return ground.allLocked;
    return {};
}

Qt::ItemFlags BookingGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Enabled only; the selection lives in the controller, not in the view.
    return Qt::ItemIsEnabled;
}

// ---- Cells

void BookingCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Paints nothing unless it paints for a BookingGridBody over a BookingGridModel, since it
    // needs the body's moment and pressed cell.
    auto *body = qobject_cast<const BookingGridBody *>(option.widget);
    auto *model = qobject_cast<const BookingGridModel *>(index.model());
    if (!body || !model)
        return;
    // Reads the cell at the body's moment, taken once per paintEvent, so every cell of one paint
    // is judged at the same instant.
    const CellInfo info = model->controller()->cell(index.row(), index.column(), body->moment());
    const QRect rect = option.rect;
    painter->save();
    box(painter, rect, statusColor(info.shown));
    // The pressed overlay shows only on a cell a release could tap.
    if (info.tappable && body->pressedIndex() == index)
        painter->fillRect(rect, KitTheme::buttonOverlay);
    if (info.showsLockImage()) {
        const QPixmap &pixmap = lockImage(QStringLiteral("locked.png"));
        QRectF target = imageBox(pixmap, {}, kLockImageWidth);
        target.moveCenter(QRectF(rect).center());
        image(painter, pixmap, target);
    } else {
        static const QFont font = TextStyles::captionBold.font();
        painter->setFont(font);
        painter->setPen(KitTheme::textOnFill);
        // The text is elided to the cell width less 2 pixels on each side.
        const QString text = painter->fontMetrics().elidedText(info.text(), Qt::ElideRight, rect.width() - 4);
        painter->drawText(rect, Qt::AlignCenter, text);
    }
    if (info.selected)
        checkBadge(painter, rect);
    // The focus ring goes on the cell whose option state has focus, and only when KitFocus says
    // the body should show one.
    if ((option.state & QStyle::State_HasFocus) && KitFocus::showsRing(body)) {
        painter->setPen(QPen(KitTheme::focusRing, KitTheme::focusRingWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(rect).adjusted(1, 1, -1, -1));
    }
    painter->restore();
}

QSize BookingCellDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // Every cell asks for the same 100 by 40 size as the header sections.
    return {BookingGridFrame::kCellWidth, BookingGridFrame::kRowHeight};
}

// ---- Accessibility

namespace {

// One cell of the body to assistive technology. It reads the cell at its
// place each time it is asked, so that it follows what the grid shows now
// (another day, new bookings, another selection).
class GridCellAccessible : public KitAccessible::PaintedPart<BookingGridBody>,
                           public QAccessibleTableCellInterface,
                           public QAccessibleActionInterface {
public:
    // Keeps only its row and column, reading the cell there on each query.
    GridCellAccessible(BookingGridBody *body, int row, int column) : PaintedPart(body), m_row(row), m_column(column) { }

    bool isValid() const override
    {
        // Valid while the body exists and the place lies inside the current rows and columns.
        // After a shrinking reset, an interface kept for a place past the end reports invalid.
        return owner() && m_row < owner()->model()->rowCount() && m_column < owner()->model()->columnCount();
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && isValid() ? index().data(Qt::AccessibleTextRole).toString() : QString();
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // visualRect is in the viewport's coordinates, so it is mapped to the screen from there.
        const QRect local = owner()->visualRect(index());
        return QRect(owner()->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.invisible = !owner()->isVisible();
        // Offscreen when the cell is scrolled wholly out of the viewport.
        state.offscreen = !owner()->viewport()->rect().intersects(owner()->visualRect(index()));
        state.focusable = owner()->focusPolicy() != Qt::NoFocus;
        state.focused = owner()->hasFocus() && owner()->currentIndex() == index();
        state.selectable = tappable();
        state.selected = isSelected();
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    // A press and a toggle both tap the cell, as a click does: a free slot
    // comes into the selection or leaves it, a booked one selects its order.
    QStringList actionNames() const override
    {
        // Only a tappable cell offers actions, so a reader offers none on booked-out or locked
        // places that a click would ignore.
        return tappable() ? QStringList {pressAction(), toggleAction()} : QStringList();
    }
    void doAction(const QString &action) override
    {
        // click() makes the cell current first, as a mouse press does, then taps it.
        if (tappable() && (action == pressAction() || action == toggleAction()))
            owner()->click(index());
    }
    QStringList keyBindingsForAction(const QString &action) const override
    {
        // Space is the key the body's keyPressEvent taps with.
        return actionNames().contains(action) ? QStringList {QStringLiteral("Space")} : QStringList();
    }

    bool isSelected() const override { return isValid() && index().data(BookingGridModel::SelectedRole).toBool(); }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    // The table is the parent interface given to this part.
    QAccessibleInterface *table() const override { return parent(); }

private:
    QModelIndex index() const { return owner()->model()->index(m_row, m_column); }
    bool tappable() const { return isValid() && index().data(BookingGridModel::TappableRole).toBool(); }

    int m_row;
    int m_column;
};

// The body to assistive technology: a table whose children are its cells,
// row by row (the order in which QAbstractItemView numbers a table's cells
// when it tells of the current one); its rows are the grounds, its columns
// the slots.
class GridBodyAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridBodyAccessible(BookingGridBody *body) : QAccessibleWidget(body, QAccessible::Table) { }
    // Deletes every cell interface it registered, so none outlives the body.
    ~GridBodyAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override { return rowCount() * columnCount(); }
    QAccessibleInterface *child(int index) const override
    {
        const int columns = columnCount();
        // Children are numbered row by row. For example, with 12 columns child 27 is row 2, column
        // 3.
        return index >= 0 && columns > 0 ? cellAt(index / columns, index % columns) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // tableCellInterface is not const, hence the cast. A child of another table, or one no
        // longer valid, gives -1.
        const auto *cell = child ? const_cast<QAccessibleInterface *>(child)->tableCellInterface() : nullptr;
        if (!cell || child->parent() != this || !child->isValid())
            return -1;
        return cell->rowIndex() * columnCount() + cell->columnIndex();
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // x and y are screen coordinates, mapped into the viewport before asking which cell lies
        // there.
        const QModelIndex index = body()->indexAt(body()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? cellAt(index.row(), index.column()) : nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        const QModelIndex current = body()->currentIndex();
        // A focused child exists only while the body has focus and a current cell.
        return body()->hasFocus() && current.isValid() ? cellAt(current.row(), current.column()) : nullptr;
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return nullptr;
        // Made once per place and kept while the body lives.
        const QPair<int, int> place(row, column);
        // A place seen before returns the interface registered for it. A new place gets one made,
        // registered and remembered in m_cells.
        if (const QAccessible::Id id = m_cells.value(place))
            return QAccessible::accessibleInterface(id);
        auto *cell = new GridCellAccessible(body(), row, column);
        m_cells.insert(place, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    int selectedCellCount() const override { return int(selectedCells().size()); }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        // Selection is read from the controller's grid, row by row, not from a view selection,
        // since the view selects nothing.
        const BookingGrid &grid = body()->gridModel()->controller()->grid();
        for (int row = 0; row < rowCount(); ++row) {
            for (int column = 0; column < columnCount(); ++column) {
                if (grid.isSelected(row, column))
                    cells.append(cellAt(row, column));
            }
        }
        return cells;
    }
    QString columnDescription(int column) const override
    {
        return body()->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    QString rowDescription(int row) const override
    {
        return body()->model()->headerData(row, Qt::Vertical, Qt::DisplayRole).toString();
    }
    int columnCount() const override { return body()->model()->columnCount(); }
    int rowCount() const override { return body()->model()->rowCount(); }
    // The selection is of cells, never of whole rows or columns.
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // The cells read what is at their place when asked: nothing to redo.
    void modelChange(QAccessibleTableModelChangeEvent *) override { }

private:
    BookingGridBody *body() const { return static_cast<BookingGridBody *>(widget()); }

    // Mutable because the const cellAt fills the cache.
    mutable QHash<QPair<int, int>, QAccessible::Id> m_cells;
};

QAccessibleInterface *gridBodyAccessibleFactory(const QString &className, QObject *object)
{
    // Answers only for BookingGridBody widgets; every other object is left to other factories.
    if (className == QLatin1String("BookingGridBody") && object && object->isWidgetType())
        return new GridBodyAccessible(static_cast<BookingGridBody *>(object));
    return nullptr;
}

} // namespace

// ---- Body

BookingGridBody::BookingGridBody(BookingGridModel *model, QWidget *parent) : QTableView(parent), m_model(model)
{
    // A function-local static installs the factory once for the program, however many bodies are
    // made.
    static const bool accessible = [] {
        QAccessible::installFactory(gridBodyAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("bookingGridBody"));
    setModel(model);
    setItemDelegate(new BookingCellDelegate(this));
    // The built-in headers are hidden; the frame places its own BookingGridHeader views outside
    // the body.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    // Sections are fixed at the same sizes as the outside headers, so positions in pixels agree.
    horizontalHeader()->setDefaultSectionSize(BookingGridFrame::kCellWidth);
    verticalHeader()->setDefaultSectionSize(BookingGridFrame::kRowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    // The view keeps no selection of its own; taps go to the controller, which holds it.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Per-pixel scrolling makes the bars' values pixel offsets, the same unit the headers use.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The horizontal bar always takes its space, which place() counts on when it shortens the
    // ground column by the bar's thickness.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab reaches the cells; a click leaves the keyboard's focus where it was.
    setFocusPolicy(Qt::TabFocus);
    // The current cell shows with a focus ring, not with a frame.
    setFrameShape(QFrame::NoFrame);
    setCornerButtonEnabled(false);
    // Every cell shows the hand cursor; whether a tap does anything is decided on release.
    viewport()->setCursor(Qt::PointingHandCursor);
    // Selection changes are announced to assistive technology cell by cell.
    connect(model->controller(), &BookingController::selectionChanged, this, &BookingGridBody::announceSelection);
}

void BookingGridBody::paintEvent(QPaintEvent *event)
{
    // Taken before painting so the delegate judges every cell of this paint at one moment.
    m_moment = m_model->controller()->cellMoment();
    QTableView::paintEvent(event);
}

void BookingGridBody::mousePressEvent(QMouseEvent *event)
{
    // Buttons other than left are accepted and dropped, so the base class never starts a selection
    // or drag.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    // The old pressed cell and the new one are both repainted, to move the pressed overlay.
    const QModelIndex before = m_pressed;
    m_pressed = index;
    if (before.isValid())
        update(before);
    if (index.isValid()) {
        // The keyboard goes on from the cell pressed, without scrolling the
        // cell into view under the pointer.
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        update(index);
    }
    event->accept();
}

void BookingGridBody::mouseMoveEvent(QMouseEvent *event)
{
    // Accepted without the base class, so dragging neither selects nor scrolls.
    event->accept();
}

void BookingGridBody::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // The press is cleared first, so the overlay goes whether or not this release taps.
    const QModelIndex pressed = m_pressed;
    m_pressed = QModelIndex();
    if (pressed.isValid()) {
        update(pressed);
        // A tap needs the release over the pressed cell; dragging off cancels it.
        if (indexAt(event->position().toPoint()) == pressed)
            tap(pressed);
    }
    event->accept();
}

void BookingGridBody::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A second click of a double click is one more tap.
    mousePressEvent(event);
}

void BookingGridBody::keyPressEvent(QKeyEvent *event)
{
    // Space, Return and Enter tap the current cell; other keys, including arrows that move it, go
    // to QTableView.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        tap(currentIndex());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void BookingGridBody::click(const QModelIndex &index)
{
    // An invalid index does nothing, so an action on a place the table no longer has is ignored.
    if (!index.isValid())
        return;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    tap(index);
}

void BookingGridBody::announceSelection(const QList<GridCell> &cells)
{
    // With no assistive technology active, nothing is announced and no interfaces are made.
    if (!QAccessible::isActive())
        return;
    // dynamic_cast so that an interface not made by this file's factory is left alone.
    auto *table = dynamic_cast<GridBodyAccessible *>(QAccessible::queryAccessibleInterface(this));
    if (!table)
        return;
    for (const GridCell &cell : cells) {
        QAccessibleInterface *face = table->cellAt(cell.row, cell.column);
        if (!face)
            continue;
        // The cell's selected state is reported as changed, then a SelectionAdd or SelectionRemove
        // by what isSelected reads now.
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent state(face, changed);
        QAccessible::updateAccessibility(&state);
        QAccessibleEvent selection(
            this, face->tableCellInterface()->isSelected() ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
        // The child index is row by row, matching indexOfChild.
        selection.setChild(table->indexOfChild(face));
        QAccessible::updateAccessibility(&selection);
    }
}

void BookingGridBody::tap(const QModelIndex &index)
{
    // The cell is read again at the current moment, so a cell that stopped being tappable since it
    // was pressed or focused is not tapped.
    if (!index.isValid())
        return;
    // Only a tappable cell reaches the selection rules.
    if (m_model->controller()->cell(index.row(), index.column(), m_model->controller()->cellMoment()).tappable)
        m_model->controller()->tapCell(index.row(), index.column());
}

// ---- Header row and ground column

BookingGridHeader::BookingGridHeader(Qt::Orientation orientation, BookingGridModel *model, ScrollOffset *scroll,
    std::function<void(int row)> onLockTap, QWidget *parent)
    : QHeaderView(orientation, parent), m_scroll(scroll), m_onLockTap(std::move(onLockTap))
{
    // Horizontal builds the time row and Vertical the ground column; only the column takes focus,
    // tracks the mouse and exposes lock icons.
    const bool row = orientation == Qt::Horizontal;
    setObjectName(row ? QStringLiteral("bookingGridHeader") : QStringLiteral("bookingGroundColumn"));
    setModel(model);
    setMinimumSectionSize(1);
    // Sizes match the body's cells, so every header section lines up with its column or row.
    setDefaultSectionSize(row ? BookingGridFrame::kCellWidth : BookingGridFrame::kRowHeight);
    setSectionResizeMode(QHeaderView::Fixed);
    // Sections never react to clicks; the column's own mousePressEvent handles lock icons.
    setSectionsClickable(false);
    setHighlightSections(false);
    setFrameShape(QFrame::NoFrame);
    if (row) {
        setFixedHeight(BookingGridFrame::kHeaderHeight);
        setFocusPolicy(Qt::NoFocus);
    } else {
        setFixedWidth(BookingGridFrame::kColumnWidth);
        setFocusPolicy(Qt::TabFocus);
        // Tracking lets mouseMoveEvent change the cursor over an icon with no button held.
        setMouseTracking(true);
        KitAccessible::Parts locks;
        // No callback means no parts. Otherwise the count is the smaller of sections and grounds,
        // keeping groundList().at(row) in range when the two lengths differ.
        locks.count = [this, model] {
            return m_onLockTap ? int(std::min<qsizetype>(count(), model->controller()->groundList().size())) : 0;
        };
        locks.part = [this, model](int row) {
            KitAccessible::Part part;
            part.name = groundLockAccessibleName(model->controller()->groundList().at(row));
            part.rect = lockIconRect(row);
            part.current = row == m_focusRow;
            return part;
        };
        locks.press = [this](int row) { m_onLockTap(row); };
        KitAccessible::exposeParts(this, QAccessible::Grouping, std::move(locks));
    }
    // The header only follows the shared position; it never scrolls itself.
    connect(scroll, &ScrollOffset::moved, this, [this](int offset) { setOffset(offset); });
    // New rows or columns lay the sections out afresh; the position stays.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { setOffset(m_scroll->offset()); });
    // Starts at the current offset, so a header made after scrolling lines up at once.
    setOffset(scroll->offset());
}

QRect BookingGridHeader::lockIconRect(int row) const
{
    // The time row, or a row out of range, gives an empty rect, which contains no point.
    if (orientation() != Qt::Vertical || row < 0 || row >= count())
        return {};
    // The viewport position moves with the scroll: row 2 at offset 30 has top 50 and its icon at y
    // 60.
    const int top = sectionViewportPosition(row);
    return {kGroundIconInset, top + kGroundIconInset, kGroundIconWidth, kGroundIconWidth};
}

QSize BookingGridHeader::sectionSizeFromContents(int) const
{
    return orientation() == Qt::Horizontal ? QSize(defaultSectionSize(), BookingGridFrame::kHeaderHeight)
                                           : QSize(BookingGridFrame::kColumnWidth, BookingGridFrame::kRowHeight);
}

void BookingGridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // Saved and restored because font, pen, brush and render hints change for each section.
    painter->save();
    const QString text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    if (orientation() == Qt::Horizontal) {
        box(painter, rect, kHeaderFill);
        static const QFont font = TextStyles::bodyBold.font();
        painter->setFont(font);
        painter->setPen(KitTheme::text);
        painter->drawText(rect, Qt::AlignCenter, text);
    } else {
        box(painter, rect, kGroundFill);
        static const QFont font = TextStyles::bodyMedium.font();
        painter->setFont(font);
        painter->setPen(KitTheme::text);
        // The name sits right of the icon's 30 pixels and is elided to the width less 30 on each
        // side.
        painter->drawText(rect.adjusted(kGroundIconInset + kGroundIconWidth, 0, 0, 0), Qt::AlignCenter,
            painter->fontMetrics().elidedText(
                text, Qt::ElideRight, rect.width() - 2 * (kGroundIconInset + kGroundIconWidth)));
        const bool allLocked
            = model()->headerData(logicalIndex, Qt::Vertical, BookingGridModel::AllLockedRole).toBool();
        // The orange locked image when AllLockedRole says the ground is locked, else the open one.
        const QPixmap &pixmap
            = lockImage(allLocked ? QStringLiteral("locked_orange.png") : QStringLiteral("unlock.png"));
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF icon = imageBox(
            pixmap, QPointF(rect.left() + kGroundIconInset, rect.top() + kGroundIconInset), kGroundIconWidth);
        image(painter, pixmap, icon);
        // The ring shows on the focused row's icon only when KitFocus says this widget should show
        // one.
        if (KitFocus::showsRing(this) && logicalIndex == m_focusRow) {
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(KitTheme::focusRing, KitTheme::focusRingWidth));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(icon.adjusted(-2, -2, 2, 2), 3, 3);
        }
    }
    painter->restore();
}

int BookingGridHeader::lockRowAt(const QPoint &pos) const
{
    if (orientation() != Qt::Vertical)
        return -1;
    // Only a point inside a row's icon square gives that row; anywhere else gives -1.
    const int row = logicalIndexAt(pos);
    return row >= 0 && lockIconRect(row).contains(pos) ? row : -1;
}

void BookingGridHeader::mousePressEvent(QMouseEvent *event)
{
    const int row = lockRowAt(event->position().toPoint());
    // Only a left press on an icon, with a callback, calls onLockTap; the base class never sees
    // presses.
    if (event->button() == Qt::LeftButton && row >= 0 && m_onLockTap)
        m_onLockTap(row);
    event->accept();
}

void BookingGridHeader::mouseMoveEvent(QMouseEvent *event)
{
    if (orientation() == Qt::Vertical)
        viewport()->setCursor(lockRowAt(event->position().toPoint()) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    event->accept();
}

void BookingGridHeader::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void BookingGridHeader::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click calls onLockTap once more.
    mousePressEvent(event);
}

void BookingGridHeader::wheelEvent(QWheelEvent *event)
{
    // Pixel deltas are taken as they are. Otherwise a 120-unit notch moves 40 pixels, and x is
    // read only when y is 0.
    const QPoint pixels = event->pixelDelta();
    const QPoint degrees = event->angleDelta();
    // Either direction of the wheel moves a row along its own axis.
    int delta = pixels.isNull() ? (degrees.y() != 0 ? degrees.y() : degrees.x()) * 40 / 120
                                : (pixels.y() != 0 ? pixels.y() : pixels.x());
    const int extent = orientation() == Qt::Horizontal ? viewport()->width() : viewport()->height();
    // The offset, clamped to the sections' length less the viewport, goes to the shared
    // ScrollOffset, which moves the body and this header alike.
    m_scroll->jumpTo(clampScroll(m_scroll->offset() - delta, length() - extent));
    event->accept();
}

void BookingGridHeader::keyPressEvent(QKeyEvent *event)
{
    // The time row, and an empty column, leave every key to QHeaderView.
    if (orientation() != Qt::Vertical || count() == 0) {
        QHeaderView::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // One row per key, stopping at the first and last rows.
        m_focusRow = std::clamp(m_focusRow + (event->key() == Qt::Key_Down ? 1 : -1), 0, count() - 1);
        const int top = sectionPosition(m_focusRow);
        const int extent = viewport()->height();
        // Scrolls just enough to show the whole row. For example, row 5 (top 200, size 40) in a
        // 150-high view at offset 0 jumps to 90.
        if (top < offset())
            m_scroll->jumpTo(top);
        else if (top + sectionSize(m_focusRow) > offset() + extent)
            m_scroll->jumpTo(top + sectionSize(m_focusRow) - extent);
        viewport()->update();
        // Tells assistive technology which icon is current.
        KitAccessible::notifyCurrentPart(this, m_focusRow);
        break;
    }
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The focused row is capped at count()-1, in case the rows shrank below it.
        if (m_onLockTap)
            m_onLockTap(std::min(m_focusRow, count() - 1));
        break;
    default:
        QHeaderView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void BookingGridHeader::focusInEvent(QFocusEvent *event)
{
    QHeaderView::focusInEvent(event);
    // Repaints so the focus ring shows.
    viewport()->update();
}

void BookingGridHeader::focusOutEvent(QFocusEvent *event)
{
    QHeaderView::focusOutEvent(event);
    // Repaints so the focus ring goes.
    viewport()->update();
}

// ---- The block

BookingGridFrame::BookingGridFrame(
    BookingController *controller, std::function<void(int row)> onLockTap, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_model(new BookingGridModel(controller, this))
{
    setObjectName(QStringLiteral("bookingGrid"));

    // The corner label fills the place where the time row and the ground column meet.
    m_corner = new QLabel(QStringLiteral("场地/时间"), this);
    m_corner->setObjectName(QStringLiteral("bookingGridCorner"));
    auto *corner = static_cast<QLabel *>(m_corner);
    corner->setAlignment(Qt::AlignCenter);
    // The rule is keyed to this label's object name, so it styles no other label.
    corner->setStyleSheet(QStringLiteral("QLabel#bookingGridCorner { background: %1; border: 0.5px solid %2; %3 }")
                              .arg(cssColor(kHeaderFill), cssColor(KitTheme::line),
                                  TextStyles::bodyBold.in(KitTheme::frame).toStyleSheet()));

    // The time row gets no callback and so exposes no lock parts; the ground column gets
    // onLockTap.
    m_header = new BookingGridHeader(Qt::Horizontal, m_model, &m_horizontal, {}, this);
    m_column = new BookingGridHeader(Qt::Vertical, m_model, &m_vertical, std::move(onLockTap), this);
    // The body is made without a parent and handed to the ScrollBarShell that the frame places.
    m_body = new BookingGridBody(m_model);
    m_bodyShell = new ScrollBarShell({m_body, KitTheme::frame, nullptr}, this);
    m_body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The body's bars and the header row and ground column move one position
    // each way, whichever of them is scrolled. The positions are the context
    // of what moves them: they go first when the frame does.
    QScrollBar *horizontal = m_body->horizontalScrollBar();
    // Each bar's value goes to its offset, and each offset goes back to its bar only when they
    // differ, which ends the round trip.
    QScrollBar *vertical = m_body->verticalScrollBar();
    connect(horizontal, &QScrollBar::valueChanged, &m_horizontal, &ScrollOffset::jumpTo);
    connect(vertical, &QScrollBar::valueChanged, &m_vertical, &ScrollOffset::jumpTo);
    connect(&m_horizontal, &ScrollOffset::moved, horizontal, [horizontal](int v) {
        if (horizontal->value() != v)
            horizontal->setValue(v);
    });
    connect(&m_vertical, &ScrollOffset::moved, vertical, [vertical](int v) {
        if (vertical->value() != v)
            vertical->setValue(v);
    });
    // A bar's range follows the rows and columns; the positions it clamps
    // are told on.
    connect(horizontal, &QScrollBar::rangeChanged, &m_horizontal,
        [this, horizontal] { m_horizontal.jumpTo(horizontal->value()); });
    // When a bar's range shrinks, the bar clamps its value; passing that value on keeps the
    // headers at the bar's place.
    connect(
        vertical, &QScrollBar::rangeChanged, &m_vertical, [this, vertical] { m_vertical.jumpTo(vertical->value()); });

    m_empty = new QLabel(QStringLiteral("该项目无可用场地"), this);
    m_empty->setObjectName(QStringLiteral("bookingNoGround"));
    static_cast<QLabel *>(m_empty)->setAlignment(Qt::AlignCenter);
    applyTextStyle(static_cast<QLabel *>(m_empty), TextStyles::bodyMedium.in(KitTheme::textMuted));

    // Recomputed when grounds change and on sign-out, which empties the list.
    connect(controller, &BookingController::groundsChanged, this, &BookingGridFrame::showEmptyOrGrid);
    connect(controller, &Controller::accountStateCleared, this, &BookingGridFrame::showEmptyOrGrid);
    showEmptyOrGrid();
}

void BookingGridFrame::showEmptyOrGrid()
{
    // Grounds on their way are no reason to say there are none.
    const bool none = m_controller->isGroundListLoaded() && m_controller->groundList().isEmpty();
    // The empty label and the grid pieces are shown in turn, never together.
    m_empty->setVisible(none);
    for (QWidget *piece : {m_corner, static_cast<QWidget *>(m_header), static_cast<QWidget *>(m_column), m_bodyShell})
        piece->setVisible(!none);
}

void BookingGridFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Placement depends on the window's size and this block's, so it is redone on every resize.
    place();
}

void BookingGridFrame::place()
{
    // The pieces take the window's measures: the body is the window less the
    // shell's pane, the page's margins and the ground column wide, and the
    // window less the rows above and below high; never past this block.
    const QSize window = this->window()->size();
    // Each size is clamped to between 0 and this block less the fixed strip. For example, a window
    // 1280 by 800 gives a body width of 1280-76-70-120 = 1014 and a height of 800-333-32 = 435, if
    // this block is that large.
    const int bodyWidth = std::clamp(window.width() - 76 - 70 - kColumnWidth, 0, std::max(0, width() - kColumnWidth));
    const int bodyHeight = std::clamp(window.height() - 333 - kHeaderHeight, 0, std::max(0, height() - kHeaderHeight));
    m_corner->setGeometry(0, 0, kColumnWidth, kHeaderHeight);
    // The header row and the ground column end where the body's bars begin,
    // so that all three scroll just as far.
    const int bar = ScrollBarShell::kThickness;
    // The time row and the ground column are shortened by the bar's thickness, so their scroll
    // range ends where the body's does.
    m_header->setGeometry(kColumnWidth, 0, std::max(0, bodyWidth - bar), kHeaderHeight);
    m_column->setGeometry(0, kHeaderHeight, kColumnWidth, std::max(0, bodyHeight - bar));
    m_bodyShell->setGeometry(kColumnWidth, kHeaderHeight, bodyWidth, bodyHeight);
    // The empty label covers the whole block, centred.
    m_empty->setGeometry(rect());
}
