#include "widget/record_table_view.h"

#include "theme/table_theme.h"
#include "widget/record_table_accessible.h"
#include "widget/table_header.h"

#include <QAccessible>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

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
    m_focus = new PaintedFocus(this, this);
    connect(model, &QAbstractItemModel::modelReset, this, &RecordTableView::followRows);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &RecordTableView::followRows);
    connect(model, &QAbstractItemModel::rowsInserted, this, &RecordTableView::followControls);
    followControls();
}

void RecordTableView::followControls()
{
    // One Tab stop while it has rows, also rows that only show: Up and Down
    // go through them and a screen reader reads the row reached. A click
    // leaves the keyboard where it was, as the kit's controls do. Without
    // rows the table is no stop, as a disabled control is not.
    setFocusPolicy(m_model->rowCount() > 0 ? Qt::TabFocus : Qt::NoFocus);
}

void RecordTableView::followRows()
{
    // The pointer is over another row now, or none; the next move says which.
    m_hoveredRow = -1;
    followControls();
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
        return words.isEmpty() ? rowText(control.row, control.column) : words;
    }
    return index.data(RecordTableModel::ActionsRole).toStringList().value(control.index);
}

QString RecordTableView::controlName(const RecordControl &control) const
{
    const QString text = controlText(control);
    if (!control.isValid() || isRadio(control))
        return text;
    // Alike controls of many rows ("状态", "删除") are told apart by their row.
    const QString row = rowName(control.row);
    if (row.isEmpty() || row == text)
        return text;
    return row + QLatin1Char(' ') + text;
}

QString RecordTableView::rowName(int row) const
{
    const int column = m_model->identifyingColumn();
    if (row < 0 || row >= m_model->rowCount() || column < 0 || column >= m_model->columnCount())
        return {};
    const QModelIndex cell = m_model->index(row, column);
    // A name with its mobile number under it is named by the name alone.
    return cell.data(Qt::DisplayRole).toString();
}

QString RecordTableView::rowText(int row, int exceptColumn) const
{
    QStringList texts;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const QModelIndex cell = m_model->index(row, column);
        const QVariant said = cell.data(Qt::AccessibleTextRole);
        const QString text = said.isValid() ? said.toString() : cell.data(Qt::DisplayRole).toString();
        if (column != exceptColumn && !text.isEmpty())
            texts.append(text);
    }
    return texts.join(QLatin1Char(' '));
}

QRect RecordTableView::rowRect(int row) const
{
    const int columns = m_model->columnCount();
    if (row < 0 || row >= m_model->rowCount() || columns == 0)
        return {};
    return visualRect(m_model->index(row, 0)).united(visualRect(m_model->index(row, columns - 1)));
}

QStringList RecordTableView::columnTitles() const
{
    QStringList titles;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const QString title = m_model->headerData(column, Qt::Horizontal).toString();
        if (!title.isEmpty())
            titles.append(title);
    }
    return titles;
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
    if (!control.isValid() || !controls(control.row).contains(control))
        return;
    Q_EMIT actionTriggered(control.row, control.column, controlText(control));
}

RecordControl RecordTableView::controlOf(const PaintedPlace &place)
{
    if (!place.isValid() || place.control < 0)
        return {};
    return RecordControl {place.cell.row(), place.cell.column(), place.control};
}

PaintedPlace RecordTableView::placeOf(const RecordControl &control) const
{
    if (!control.isValid())
        return {};
    return PaintedPlace {m_model->index(control.row, control.column), control.index};
}

RecordControl RecordTableView::focusedControl() const
{
    return controlOf(m_focus->place());
}

int RecordTableView::focusedRow() const
{
    const PaintedPlace place = m_focus->place();
    return place.isValid() ? place.cell.row() : -1;
}

int RecordTableView::lineCount() const
{
    return m_model->rowCount();
}

QList<PaintedPlace> RecordTableView::line(int row) const
{
    QList<PaintedPlace> places;
    const QList<RecordControl> rowControls = controls(row);
    // The row itself is a place of its own only where rows open a record,
    // or where it has no control to hold the keyboard.
    if (m_rowsActivate || rowControls.isEmpty())
        places.append(PaintedPlace {m_model->index(row, 0), -1});
    for (const RecordControl &control : rowControls)
        places.append(placeOf(control));
    return places;
}

int RecordTableView::lineOf(const QModelIndex &cell) const
{
    return cell.isValid() && cell.model() == m_model && !cell.parent().isValid() ? cell.row() : -1;
}

QString RecordTableView::lineKey(int row) const
{
    return m_model->rowKey(row);
}

void RecordTableView::work(const PaintedPlace &place)
{
    if (place.control >= 0)
        trigger(controlOf(place));
    else if (m_rowsActivate && place.isValid())
        Q_EMIT rowActivated(place.cell.row(), 0);
}

QAccessibleInterface *RecordTableView::accessiblePart(const PaintedPlace &place) const
{
    auto *table = static_cast<RecordTableAccessible *>(
        QAccessible::queryAccessibleInterface(const_cast<RecordTableView *>(this)));
    if (!table || !place.isValid())
        return nullptr;
    return place.control >= 0 ? table->interfaceFor(controlOf(place))
                              : table->interfaceFor(RecordTableAccessible::rowPart(place.cell.row()));
}

void RecordTableView::placeChanged(const PaintedPlace &place, bool moved)
{
    if (moved && place.isValid())
        chooseRow(place.cell.row());
    viewport()->update();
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

void RecordTableView::keyPressEvent(QKeyEvent *event)
{
    if (!m_focus->keyPress(event))
        event->ignore();
}

void RecordTableView::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    // Reached by Tab: the first row's first place has the keyboard, chosen only once moved to.
    m_focus->focusIn();
    viewport()->update();
}

void RecordTableView::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    viewport()->update();
}

void RecordTableView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    m_pressed = event->button() == Qt::LeftButton ? placeOf(controlAt(pos)) : PaintedPlace {};
    m_pressedControl = m_pressed.isValid();
    QTableView::mousePressEvent(event);
    const QModelIndex index = indexAt(pos);
    if (event->button() == Qt::LeftButton && index.isValid()) {
        // The keyboard goes on from the control clicked, or from the row.
        if (m_pressed.isValid())
            m_focus->setPlace(m_pressed);
        else if (focusedRow() != index.row())
            m_focus->setPlace(PaintedPlace {m_model->index(index.row(), 0), -1});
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
    const PaintedPlace pressed = std::exchange(m_pressed, PaintedPlace {});
    // A control pressed whose row went before the release works nothing.
    if (std::exchange(m_pressedControl, false)) {
        if (controlAt(pos) == controlOf(pressed))
            trigger(controlOf(pressed));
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
