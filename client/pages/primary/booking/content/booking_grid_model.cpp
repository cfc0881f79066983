/*
 * Presents the controller's grounds and slots as a table model for the grid body and its two
 * headers. It keeps only the GridLayout of the current rows and columns and the one before the
 * last reset; every cell value and header text is read from the controller when asked. Controller
 * signals choose the lightest notice: a selection change repaints the cells it names, bookings and
 * projects repaint every cell, and a ground, slot or account change either repaints headers and
 * cells (same layout) or resets the model. keptCell and keptRow let views carry a position across
 * a reset.
 */
#include "pages/primary/booking/content/booking_grid_model.h"

#include "pages/primary/booking/booking_controller.h"

#include <utility>

// The layout is taken at construction, so rows() and columns() are right before any signal
// arrives.
BookingGridModel::BookingGridModel(BookingController *controller, QObject *parent)
    : QAbstractTableModel(parent), m_controller(controller),
      m_layout(GridLayout::of(controller->groundList(), controller->timeSlots()))
{
    connect(controller, &BookingController::groundsChanged, this, &BookingGridModel::layoutChangedOrNot);
    connect(controller, &BookingController::timeSlotsChanged, this, &BookingGridModel::layoutChangedOrNot);
    connect(controller, &BookingController::dayBookingsChanged, this, &BookingGridModel::everyCellChanged);
    connect(controller, &BookingController::projectsChanged, this, &BookingGridModel::everyCellChanged);
    connect(controller, &Controller::accountStateCleared, this, &BookingGridModel::layoutChangedOrNot);
    connect(controller, &BookingController::selectionChanged, this, [this](const QList<GridCell> &cells) {
        for (const GridCell &cell : cells) {
            // Cells at or past the last row or column are skipped, since index() there would not
            // name a cell of this table.
            if (cell.row < rows() && cell.column < columns()) {
                const QModelIndex changed = index(cell.row, cell.column);
                Q_EMIT dataChanged(changed, changed);
            }
        }
    });
}

void BookingGridModel::layoutChangedOrNot()
{
    GridLayout layout = GridLayout::of(m_controller->groundList(), m_controller->timeSlots());
    // GridLayout equality decides between repainting and resetting.
    if (layout == m_layout) {
        // The same rows and columns with other contents (names, whole-ground
        // locks): a repaint of what shows, not a new layout.
        if (rows() > 0)
            Q_EMIT headerDataChanged(Qt::Vertical, 0, rows() - 1);
        if (columns() > 0)
            Q_EMIT headerDataChanged(Qt::Horizontal, 0, columns() - 1);
        everyCellChanged();
        return;
    }
    // Rows and columns of the same number may be other grounds or times: the
    // cells would show them at the places of the ones before.
    beginResetModel();
    // m_before is set between begin and end so that views answering modelReset can already map old
    // places with keptCell and keptRow.
    m_before = std::exchange(m_layout, std::move(layout));
    endResetModel();
}

std::optional<GridCell> BookingGridModel::keptCell(const GridCell &cell) const
{
    // The leading :: reaches the free function of booking_grid_logic, which this member's own name
    // would otherwise hide.
    return ::keptCell(m_before, cell, m_layout);
}

std::optional<int> BookingGridModel::keptRow(int row) const
{
    return ::keptRow(m_before, row, m_layout);
}

void BookingGridModel::everyCellChanged()
{
    // A single dataChanged over the whole table; skipped when either count is 0, since index(-1,
    // …) names no cell.
    if (rows() > 0 && columns() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rows() - 1, columns() - 1));
}

int BookingGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows();
}

int BookingGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns();
}

QVariant BookingGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Nothing is cached: every role asks the controller for the cell at cellMoment.
    const CellInfo info = m_controller->cell(index.row(), index.column(), m_controller->cellMoment());
    switch (role) {
    case Qt::DisplayRole:
        return info.shownText();
    case Qt::AccessibleTextRole:
        // value() gives a default-constructed entry for a row or column outside the controller's
        // lists, where at() would not be in range.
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
    // Ground sections are checked against the controller's list, not the model's layout.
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
    // Cells are enabled but neither selectable nor editable; the selection is the controller's.
    return Qt::ItemIsEnabled;
}
