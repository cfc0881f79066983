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
    connect(model, &QAbstractItemModel::modelReset, this, &RecordTableView::forgetRows);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &RecordTableView::forgetRows);
    connect(model, &QAbstractItemModel::rowsInserted, this, &RecordTableView::followControls);
    followControls();
}

void RecordTableView::followControls()
{
    // One Tab stop while it has rows, also rows that only show: Up and Down
    // go through them and a screen reader reads the row reached. A click
    // leaves the keyboard where it was, as the kit's controls do.
    setFocusPolicy(m_model->rowCount() > 0 ? Qt::TabFocus : Qt::NoFocus);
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
    if (!QAccessible::isActive() || !hasFocus() || m_focusedRow < 0)
        return;
    // The control that has the keyboard, else the row itself.
    const RecordControl focused = m_focused.isValid() ? m_focused : RecordTableAccessible::rowPart(m_focusedRow);
    auto *table = QAccessible::queryAccessibleInterface(this);
    auto *part = table ? static_cast<RecordTableAccessible *>(table)->interfaceFor(focused) : nullptr;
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
