/*
 * A tree model, its item delegate and its view together show and edit the permissions of the role
 * the controller shows. The model holds a copy of that role's modules: each module is a top-level
 * row with internal id 0, and its functions form one child row with one column per function, whose
 * id is the module's row plus one. On each controller change it resets only when the shape
 * changes, and otherwise emits dataChanged for the items that differ. The view turns the rows into
 * lines of controls (chevron, module check, function checks) for PaintedFocus, the mouse and
 * assistive technology. It routes each action through trigger() to setData, which taps the
 * controller and reads the result back.
 */
#include "pages/primary/setting/content/permission_tree.h"

#include "pages/primary/setting/staff_setting_controller.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/kit_accessible.h"
#include "widget/kit_focus.h"

#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

#include <utility>

namespace {

// The modules' and the functions' texts.
TextStyle moduleStyle()
{
    return TextStyles::captionMedium;
}

TextStyle functionStyle()
{
    return TextStyles::caption.in(KitTheme::textMuted);
}

// Mixed, and any value outside the three cases, ends up as PartiallyChecked.
Qt::CheckState checkState(StaffLogic::TickState state)
{
    switch (state) {
    case StaffLogic::TickState::Checked:
        return Qt::Checked;
    case StaffLogic::TickState::Unchecked:
        return Qt::Unchecked;
    case StaffLogic::TickState::Mixed:
        break;
    }
    return Qt::PartiallyChecked;
}

// The columns the functions' lines need: one per function of the longest.
int columnsFor(const QList<StaffLogic::ModulePermission> &modules)
{
    // Starts at 1, so a role with no modules or no functions still has one column; modules with 3,
    // 5 and 2 functions give 5.
    int columns = 1;
    for (const StaffLogic::ModulePermission &module : modules)
        columns = qMax(columns, int(module.funcs.size()));
    return columns;
}

// The same modules with the same functions, in the same order: each item
// stays the item of its module or function.
bool sameShape(const QList<StaffLogic::ModulePermission> &a, const QList<StaffLogic::ModulePermission> &b)
{
    // Compared by position, so the same modules in another order count as another shape and cause
    // a reset.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QList<StaffLogic::FunctionPermission> &funcs = a.at(i).funcs;
        const QList<StaffLogic::FunctionPermission> &others = b.at(i).funcs;
        if (a.at(i).module != b.at(i).module || funcs.size() != others.size())
            return false;
        for (qsizetype f = 0; f < funcs.size(); ++f) {
            if (funcs.at(f).func != others.at(f).func)
                return false;
        }
    }
    return true;
}

} // namespace

// ---- the model ---------------------------------------------------------------

PermissionTreeModel::PermissionTreeModel(StaffSettingController *controller, QObject *parent)
    : QAbstractItemModel(parent), m_controller(controller)
{
    // Both signals lead to follow(); the call below fills the model once before any signal comes.
    connect(controller, &StaffSettingController::rolePermissionsChanged, this, &PermissionTreeModel::follow);
    connect(controller, &Controller::accountStateCleared, this, &PermissionTreeModel::follow);
    follow();
}

void PermissionTreeModel::follow()
{
    // With no role shown the list is empty, which resets the model if it held modules before.
    const StaffLogic::RolePermission *role = m_controller->shownRole();
    QList<StaffLogic::ModulePermission> next = role ? role->modules : QList<StaffLogic::ModulePermission>();
    const int columns = columnsFor(next);
    // A reset drops every index the view holds, so it is kept for a change of shape; otherwise the
    // items stay and only their data is announced.
    if (columns != m_columns || !sameShape(m_modules, next)) {
        beginResetModel();
        m_modules = std::move(next);
        m_columns = columns;
        endResetModel();
        return;
    }
    // The old list is kept for comparison; sameShape has passed, so before.at(m) and
    // was.funcs.at(f) are in range below.
    const QList<StaffLogic::ModulePermission> before = std::exchange(m_modules, std::move(next));
    for (int m = 0; m < m_modules.size(); ++m) {
        const StaffLogic::ModulePermission &now = m_modules.at(m);
        const StaffLogic::ModulePermission &was = before.at(m);
        // A module row is refreshed when its status, its open state or its tick changes, which
        // covers a function change that moves the module between on, off and mixed.
        if (now.status != was.status || now.showSubFuncs != was.showSubFuncs
            || checkState(StaffLogic::moduleTick(now)) != checkState(StaffLogic::moduleTick(was))) {
            const QModelIndex module = index(m, 0);
            Q_EMIT dataChanged(module, module);
        }
        for (int f = 0; f < now.funcs.size(); ++f) {
            if (now.funcs.at(f).status != was.funcs.at(f).status) {
                // A function is row 0 of its module's single child row, at the column of its
                // position: function f of module m.
                const QModelIndex func = index(0, f, index(m, 0));
                Q_EMIT dataChanged(func, func);
            }
        }
    }
}

QModelIndex PermissionTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    // columnCount gives m_columns for every parent, so a function row has columns past its
    // module's own function count; those cells are valid but empty.
    if (row < 0 || column < 0 || row >= rowCount(parent) || column >= columnCount(parent))
        return {};
    // The internal id carries the parent: 0 for a module, the module's row plus one for a
    // function, so the third module's functions get id 3.
    return createIndex(row, column, parent.isValid() ? quintptr(parent.row() + 1) : quintptr(0));
}

QModelIndex PermissionTreeModel::parent(const QModelIndex &child) const
{
    // Decodes the id set in index(): id 3 gives module row 2, column 0.
    if (!child.isValid() || child.internalId() == 0)
        return {};
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int PermissionTreeModel::rowCount(const QModelIndex &parent) const
{
    // Function cells and a module's cells past column 0 fall through to 0 rows.
    if (!parent.isValid())
        return int(m_modules.size());
    // A module's functions are one row under its first column.
    if (isModule(parent) && parent.column() == 0 && parent.row() < m_modules.size())
        return m_modules.at(parent.row()).funcs.isEmpty() ? 0 : 1;
    return 0;
}

int PermissionTreeModel::columnCount(const QModelIndex &) const
{
    return m_columns;
}

const StaffLogic::FunctionPermission *PermissionTreeModel::functionAt(const QModelIndex &index) const
{
    if (!index.isValid() || isModule(index))
        return nullptr;
    // Checked against the current list, since an index may name a module or a column the list no
    // longer has.
    const qsizetype module = qsizetype(index.internalId()) - 1;
    if (module >= m_modules.size() || index.column() >= m_modules.at(module).funcs.size())
        return nullptr;
    return &m_modules.at(module).funcs.at(index.column());
}

QVariant PermissionTreeModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (isModule(index)) {
        if (index.column() != 0)
            return {};
        const StaffLogic::ModulePermission &module = m_modules.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return StaffLogic::moduleLabel(module.module);
        case Qt::CheckStateRole:
            return int(checkState(StaffLogic::moduleTick(module)));
        // The first two modules have no expander.
        case ExpandableRole:
            return index.row() >= 2;
        case ExpandedRole:
            return module.showSubFuncs;
        case CodeRole:
            return module.module;
        default:
            return {};
        }
    }
    const StaffLogic::FunctionPermission *func = functionAt(index);
    if (!func)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return StaffLogic::functionLabel(func->func);
    case Qt::CheckStateRole:
        // Only status 1 counts as checked; any other value shows unchecked.
        return int(func->status == 1 ? Qt::Checked : Qt::Unchecked);
    case CodeRole:
        return func->func;
    default:
        return {};
    }
}

bool PermissionTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Refuses cells that are not enabled: a module's columns past 0 and the empty cells of a
    // function row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || !(flags(index) & Qt::ItemIsEnabled))
        return false;
    // The module's row, whether the index is the module itself or one of its functions.
    const int module = isModule(index) ? index.row() : int(index.internalId() - 1);
    if (role == ExpandedRole && isModule(index)) {
        // The controller is asked only when the state differs, and the state is then read back.
        // The return is true only if the model now matches, so false means the controller left it
        // as it was.
        if (index.data(ExpandedRole).toBool() != value.toBool())
            m_controller->toggleSubFuncs(module);
        return index.data(ExpandedRole).toBool() == value.toBool();
    }
    if (role != Qt::CheckStateRole)
        return false;
    const auto wanted = Qt::CheckState(value.toInt());
    // A mix is what the functions make, never asked for.
    if (wanted == Qt::PartiallyChecked)
        return false;
    // A tap turns a mixed module on: one more turns it off.
    for (int taps = 0; taps < 2 && Qt::CheckState(index.data(Qt::CheckStateRole).toInt()) != wanted; ++taps) {
        if (isModule(index))
            m_controller->tapModulePermission(module);
        else
            m_controller->tapFunctionPermission(module, index.column());
    }
    return Qt::CheckState(index.data(Qt::CheckStateRole).toInt()) == wanted;
}

Qt::ItemFlags PermissionTreeModel::flags(const QModelIndex &index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    if (isModule(index)) {
        if (index.column() != 0)
            return Qt::NoItemFlags;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
        // A module without functions never has children; one with functions takes its tri-state
        // from them.
        return m_modules.at(index.row()).funcs.isEmpty() ? flags | Qt::ItemNeverHasChildren
                                                         : flags | Qt::ItemIsAutoTristate;
    }
    // Empty cells of a function row get no flags, so the delegate paints nothing there, lines()
    // skips them and setData refuses them.
    return functionAt(index) ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

// ---- the delegate ------------------------------------------------------------

namespace {

// What a check box of `text` in `font` is to the style, as QCheckBox says.
QStyleOptionButton checkOption(const QWidget *view, const QString &text, const TextStyle &style)
{
    QStyleOptionButton option;
    option.initFrom(view);
    // Focus and hover are cleared so that paint() alone decides which check shows focus.
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    // A check box's own colours, not the tree's (whose style sheet clears its ground).
    option.palette = QApplication::palette("QCheckBox");
    option.text = text;
    option.fontMetrics = QFontMetrics(style.font());
    option.palette.setColor(QPalette::WindowText, style.color);
    return option;
}

// The size a QCheckBox of `text` in `style` takes, asked of one: the style
// measures it with the widget's own metrics.
QSize checkSize(const QString &text, const TextStyle &style)
{
    // A function-local cache keyed by font and text; it is only inserted into, so each distinct
    // label and font is measured once by a throwaway QCheckBox.
    static QHash<QString, QSize> sizes;
    const QString key = style.font().key() + u'|' + text;
    if (const auto found = sizes.constFind(key); found != sizes.constEnd())
        return *found;
    QCheckBox probe(text);
    probe.setFont(style.font());
    return *sizes.insert(key, probe.sizeHint());
}

} // namespace

PermissionDelegate::PermissionDelegate(PermissionTreeView *view) : QStyledItemDelegate(view), m_view(view) { }

QRect PermissionDelegate::chevronRect(const QRect &cell) const
{
    // The chevron box sits at the cell's left edge, centred vertically.
    return QRect(cell.left(), cell.top() + (cell.height() - kChevronSize) / 2, kChevronSize, kChevronSize);
}

QRect PermissionDelegate::checkRect(const QModelIndex &index, const QRect &cell) const
{
    const bool module = PermissionTreeModel::isModule(index);
    const QSize size = checkSize(index.data().toString(), module ? moduleStyle() : functionStyle());
    // A module's check starts kCheckLeft in, past the chevron, and is as wide as its text needs. A
    // function's check takes the fixed kFunctionWidth, whatever its text. The box is centred
    // vertically: a 40-high cell with a 20-high box puts it 10 down.
    const int left = module ? cell.left() + kCheckLeft : cell.left();
    const int width = module ? size.width() : kFunctionWidth;
    return QRect(left, cell.top() + (cell.height() - size.height()) / 2, width, size.height());
}

void PermissionDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Cells that are not checkable (a module's columns past 0, empty function cells) are left
    // blank.
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        return;
    painter->save();
    const bool module = PermissionTreeModel::isModule(index);
    // Without a visible ring the control is invalid and equals none, so nothing is painted
    // focused.
    const PermissionControl focused = KitFocus::showsRing(m_view) ? m_view->focusedControl() : PermissionControl();
    if (module && index.data(PermissionTreeModel::ExpandableRole).toBool()) {
        // The chevron: down while the functions show.
        const QRect box = chevronRect(option.rect);
        painter->setRenderHint(QPainter::Antialiasing);
        const bool ringed = focused == PermissionControl {index, true};
        painter->setPen(QPen(ringed ? KitTheme::blue : KitTheme::textSecondary, 1.5));
        QPainterPath chevron;
        // Inside the 16-pixel box, an open module's chevron points down through (4,6), (8,10),
        // (12,6); a closed one points right.
        if (index.data(PermissionTreeModel::ExpandedRole).toBool()) {
            chevron.moveTo(box.left() + 4, box.top() + 6);
            chevron.lineTo(box.left() + 8, box.top() + 10);
            chevron.lineTo(box.left() + 12, box.top() + 6);
        } else {
            chevron.moveTo(box.left() + 6, box.top() + 4);
            chevron.lineTo(box.left() + 10, box.top() + 8);
            chevron.lineTo(box.left() + 6, box.top() + 12);
        }
        painter->drawPath(chevron);
        painter->setRenderHint(QPainter::Antialiasing, false);
    }
    const TextStyle style = module ? moduleStyle() : functionStyle();
    QStyleOptionButton check = checkOption(m_view, index.data().toString(), style);
    check.rect = checkRect(index, option.rect);
    switch (Qt::CheckState(index.data(Qt::CheckStateRole).toInt())) {
    case Qt::Checked:
        check.state |= QStyle::State_On;
        break;
    case Qt::PartiallyChecked:
        check.state |= QStyle::State_NoChange;
        break;
    case Qt::Unchecked:
        check.state |= QStyle::State_Off;
        break;
    }
    if (focused == PermissionControl {index, false})
        check.state |= QStyle::State_HasFocus;
    painter->setFont(style.font());
    // Drawn with the application's style and no widget, from the option built above.
    QApplication::style()->drawControl(QStyle::CE_CheckBox, &check, painter, nullptr);
    painter->restore();
}

// These heights are the same constants fitHeight() adds up, so the painted rows and the fixed
// height agree.
QSize PermissionDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    if (PermissionTreeModel::isModule(index))
        return QSize(kFunctionWidth, kModuleHeight);
    return QSize(kFunctionWidth + kFunctionSpacing, kFunctionHeight);
}

// ---- the view ----------------------------------------------------------------

PermissionTreeView::PermissionTreeView(PermissionTreeModel *model, QWidget *parent)
    : QTreeView(parent), m_model(model), m_delegate(new PermissionDelegate(this))
{
    setHeaderHidden(true);
    setRootIsDecorated(false);
    // The functions' line starts where today's layouts put it.
    setIndentation(PermissionDelegate::kFunctionIndent);
    // The tree never opens rows by itself; opening follows the model's ExpandedRole through
    // followShape() and followData().
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(false);
    setAllColumnsShowFocus(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    // No scroll bars: fitHeight() makes the view as tall as all its lines.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A click leaves the keyboard where it was, as the kit's controls do.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QStringLiteral("角色权限"));
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setStyleSheet(QStringLiteral("QTreeView { background: transparent; border: none; outline: none; }"));
    viewport()->setAutoFillBackground(false);
    // The last column takes the rest of the width.
    header()->setStretchLastSection(true);
    header()->setMinimumSectionSize(1);
    setModel(model);
    setItemDelegate(m_delegate);
    // Shape changes re-span and re-open the rows; data changes only sync the open state.
    connect(model, &QAbstractItemModel::modelReset, this, &PermissionTreeView::followShape);
    connect(model, &QAbstractItemModel::dataChanged, this, &PermissionTreeView::followData);
    // After the view's own following: the lines are the model's by then.
    m_focus = new PaintedFocus(this, this);

    // Accessible parts are indexed into flatControls(), which is rebuilt on each call, so a part's
    // index follows the current lines.
    KitAccessible::Parts parts;
    parts.count = [this] { return int(flatControls().size()); };
    parts.part = [this](int i) {
        const PermissionControl control = flatControls().value(i);
        KitAccessible::Part part;
        part.name = control.index.data(Qt::AccessibleTextRole).toString();
        // The control's rect is in viewport coordinates and is moved into the widget's.
        part.rect = controlRect(control).translated(viewport()->pos());
        part.role = control.chevron ? QAccessible::Button : QAccessible::CheckBox;
        part.checkable = !control.chevron;
        part.checked = !control.chevron && control.index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        part.current = control == focusedControl();
        return part;
    };
    parts.press = [this](int i) { trigger(flatControls().value(i)); };
    KitAccessible::exposeParts(this, QAccessible::Tree, std::move(parts));
    // The model was already filled before the view saw it, so no reset signal came; the layout is
    // built here once.
    followShape();
}

void PermissionTreeView::followShape()
{
    // A module's line runs over every column; its functions' line has one each.
    const int columns = m_model->columnCount();
    // Column 0 is 48 + 90 + 10 = 148 wide. The function row in it is indented by 48, so every
    // function cell, the first included, is 100 wide.
    header()->resizeSection(0,
        PermissionDelegate::kFunctionIndent + PermissionDelegate::kFunctionWidth
            + PermissionDelegate::kFunctionSpacing);
    for (int column = 1; column < columns; ++column)
        header()->resizeSection(column, PermissionDelegate::kFunctionWidth + PermissionDelegate::kFunctionSpacing);
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex module = m_model->index(row, 0);
        // Each module row spans all columns, so its check is not clipped to column 0.
        setFirstColumnSpanned(row, {}, true);
        setExpanded(module, module.data(PermissionTreeModel::ExpandedRole).toBool());
    }
    fitHeight();
}

void PermissionTreeView::followData(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &)
{
    // Only module items carry the open state; function changes need no layout work.
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const QModelIndex changed = topLeft.siblingAtRow(row);
        if (!PermissionTreeModel::isModule(changed))
            continue;
        const QModelIndex module = changed.siblingAtColumn(0);
        const bool open = module.data(PermissionTreeModel::ExpandedRole).toBool();
        if (isExpanded(module) != open) {
            setExpanded(module, open);
            // The height is refitted only when a module actually opens or closes.
            fitHeight();
        }
    }
}

void PermissionTreeView::fitHeight()
{
    int height = 0;
    for (const QList<PermissionControl> &line : lines())
        height += PermissionTreeModel::isModule(line.first().index) ? PermissionDelegate::kModuleHeight
                                                                    : PermissionDelegate::kFunctionHeight;
    setFixedHeight(height);
}

QList<QList<PermissionControl>> PermissionTreeView::lines() const
{
    QList<QList<PermissionControl>> all;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex module = m_model->index(row, 0);
        QList<PermissionControl> line;
        // The chevron comes before the check, matching PermissionControl::place(), where the
        // chevron is control 0.
        if (module.data(PermissionTreeModel::ExpandableRole).toBool())
            line.append({module, true});
        line.append({module, false});
        all.append(line);
        // A function line exists only while the view shows the module open and the module has
        // functions.
        if (!isExpanded(module) || m_model->rowCount(module) == 0)
            continue;
        QList<PermissionControl> funcs;
        for (int column = 0; column < m_model->columnCount(module); ++column) {
            const QModelIndex func = m_model->index(0, column, module);
            // Skips the empty columns past this module's functions.
            if (func.flags() & Qt::ItemIsUserCheckable)
                funcs.append({func, false});
        }
        if (!funcs.isEmpty())
            all.append(funcs);
    }
    return all;
}

QList<PermissionControl> PermissionTreeView::flatControls() const
{
    QList<PermissionControl> all;
    for (const QList<PermissionControl> &line : lines())
        all.append(line);
    return all;
}

QRect PermissionTreeView::controlRect(const PermissionControl &control) const
{
    if (!control.isValid())
        return {};
    const QModelIndex index = control.index;
    const QRect cell = visualRect(index);
    return control.chevron ? m_delegate->chevronRect(cell) : m_delegate->checkRect(index, cell);
}

PermissionControl PermissionTreeView::controlAt(const QPoint &viewportPos) const
{
    for (const PermissionControl &control : flatControls()) {
        if (controlRect(control).contains(viewportPos))
            return control;
    }
    return {};
}

PermissionControl PermissionTreeView::focusedControl() const
{
    const PaintedPlace place = m_focus->place();
    // Until PaintedFocus has a place, the first control counts as focused; an empty tree gives an
    // invalid control.
    return place.isValid() ? PermissionControl::of(place) : flatControls().value(0);
}

void PermissionTreeView::trigger(const PermissionControl &control)
{
    if (!control.isValid())
        return;
    const QModelIndex index = control.index;
    if (control.chevron) {
        // The chevron goes through the model to the controller. The controller's change comes back
        // as dataChanged, and followData() then opens or closes the row.
        m_model->setData(
            index, !index.data(PermissionTreeModel::ExpandedRole).toBool(), PermissionTreeModel::ExpandedRole);
        return;
    }
    // As a check box goes: on unless it is on.
    const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    m_model->setData(index, int(on ? Qt::Unchecked : Qt::Checked), Qt::CheckStateRole);
}

int PermissionTreeView::lineCount() const
{
    return int(lines().size());
}

QList<PaintedPlace> PermissionTreeView::line(int line) const
{
    QList<PaintedPlace> places;
    for (const PermissionControl &control : lines().value(line))
        places.append(control.place());
    return places;
}

int PermissionTreeView::lineOf(const QModelIndex &cell) const
{
    const QList<QList<PermissionControl>> all = lines();
    for (int l = 0; l < all.size(); ++l) {
        for (const PermissionControl &control : all.at(l)) {
            if (control.index == cell)
                return l;
        }
    }
    return -1;
}

QString PermissionTreeView::lineKey(int line) const
{
    // A module's line by its code, its functions' line by the module's.
    const QModelIndex first = lines().value(line).value(0).index;
    if (!first.isValid())
        return {};
    const bool module = PermissionTreeModel::isModule(first);
    const QModelIndex owner = module ? first : first.parent();
    return (module ? QStringLiteral("module ") : QStringLiteral("functions "))
        + owner.data(PermissionTreeModel::CodeRole).toString();
}

void PermissionTreeView::work(const PaintedPlace &place)
{
    trigger(PermissionControl::of(place));
}

QAccessibleInterface *PermissionTreeView::accessiblePart(const PaintedPlace &place) const
{
    const qsizetype index = flatControls().indexOf(PermissionControl::of(place));
    // partOf takes a non-const widget, hence the cast; a place that is not among the controls has
    // no part.
    return index < 0 ? nullptr : KitAccessible::partOf(const_cast<PermissionTreeView *>(this), int(index));
}

void PermissionTreeView::placeChanged(const PaintedPlace &, bool)
{
    // Repaints so the ring moves with the keyboard's place.
    viewport()->update();
}

void PermissionTreeView::keyPressEvent(QKeyEvent *event)
{
    // Keys PaintedFocus does not take are ignored and go on to the parent widget.
    if (!m_focus->keyPress(event))
        event->ignore();
}

void PermissionTreeView::focusInEvent(QFocusEvent *event)
{
    QTreeView::focusInEvent(event);
    // PaintedFocus is told first, then the viewport repaints so the ring shows.
    m_focus->focusIn();
    viewport()->update();
}

void PermissionTreeView::focusOutEvent(QFocusEvent *event)
{
    QTreeView::focusOutEvent(event);
    viewport()->update();
}

void PermissionTreeView::mousePressEvent(QMouseEvent *event)
{
    // QTreeView's own press handling is not called, so its current index and selection stay
    // untouched. Only a left press on a control is recorded.
    m_pressed = event->button() == Qt::LeftButton ? controlAt(event->position().toPoint()) : PermissionControl();
    // The keyboard goes on from the control clicked.
    if (m_pressed.isValid())
        m_focus->setPlace(m_pressed.place());
}

void PermissionTreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click works the control again, as a check box's does.
    mousePressEvent(event);
}

void PermissionTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const PermissionControl pressed = std::exchange(m_pressed, PermissionControl());
    // The control works only if the release lands on the same control as the press; dragging off
    // cancels it.
    if (pressed.isValid() && controlAt(event->position().toPoint()) == pressed)
        trigger(pressed);
}

void PermissionTreeView::mouseMoveEvent(QMouseEvent *event)
{
    // A chevron shows the hand; a check box, as a QCheckBox does, the arrow.
    if (controlAt(event->position().toPoint()).chevron)
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
}
