#pragma once

#include "pages/primary/setting/staff_logic.h"
#include "widget/painted_focus.h"

#include <QAbstractItemModel>
#include <QList>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <QTreeView>

class StaffSettingController;

// The permissions of the role shown, as a tree: each module a top-level
// item, checkable and tri-state by its functions; the functions its
// children, side by side in one row (a column each), which shows while the
// module is open. It follows the controller: made once, told in place
// (dataChanged) when a tick, an expander or the role shown changes, and
// reset only when the shape does (other modules or functions).
// A check asked for through setData is the controller's tap, which the
// administrator's rights ignore.
class PermissionTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role {
        // bool: the module has an expander, the chevron before it.
        ExpandableRole = Qt::UserRole + 1,
        // bool: the module is open, its functions shown.
        ExpandedRole,
        // int: the module's or the function's code, its identity.
        CodeRole,
    };

    explicit PermissionTreeModel(StaffSettingController *controller, QObject *parent = nullptr);

    // Whether `index` is a module (else a function, or an empty cell).
    static bool isModule(const QModelIndex &index) { return index.isValid() && index.internalId() == 0; }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void follow();
    // The function of `index`, or nullptr for a module or an empty cell.
    const StaffLogic::FunctionPermission *functionAt(const QModelIndex &index) const;

    StaffSettingController *m_controller;
    QList<StaffLogic::ModulePermission> m_modules;
    int m_columns = 1;
};

// One control of the tree: a module's chevron or check, or a function's check.
struct PermissionControl {
    QPersistentModelIndex index;
    bool chevron = false;

    bool isValid() const { return index.isValid(); }
    bool operator==(const PermissionControl &other) const { return index == other.index && chevron == other.chevron; }

    // As a place of the keyboard: the chevron is its item's control 0, a check control 1.
    PaintedPlace place() const { return PaintedPlace {index, chevron ? 0 : 1}; }
    static PermissionControl of(const PaintedPlace &place) { return {place.cell, place.control == 0}; }
};

class PermissionTreeView;

// Paints the tree in the look of the kit's settings: a module line with its
// chevron and its check box in the medium font, a line of function check
// boxes in the muted one, and the focus of the control that has the
// keyboard.
class PermissionDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kModuleHeight = 40;
    static constexpr int kFunctionHeight = 36;
    static constexpr int kChevronSize = 16;
    // From the line's left: the chevron, then the module's check box.
    static constexpr int kCheckLeft = 24;
    // The room of each function's check box, and the space after it.
    static constexpr int kFunctionWidth = 90;
    static constexpr int kFunctionSpacing = 10;
    // Where the functions' line starts.
    static constexpr int kFunctionIndent = 48;

    explicit PermissionDelegate(PermissionTreeView *view);

    // Where the chevron and the check box of `index` sit in `cell`.
    QRect chevronRect(const QRect &cell) const;
    QRect checkRect(const QModelIndex &index, const QRect &cell) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    PermissionTreeView *m_view;
};

// The tree of a role's permissions, one Tab stop as the kit's tables are,
// with their key model (PaintedFocus): Up and Down move between its lines,
// Left and Right between a line's controls (a module's chevron and check, a
// line's functions), Space or Enter works the one that has the keyboard, and
// the focus stays on it, also through a reload. A click works a control and
// leaves the keyboard where it was. As tall as its lines, for a panel that
// scrolls whole. To assistive technology each control is a button (a
// chevron, named by its module) or a check box named by its text.
class PermissionTreeView : public QTreeView, private PaintedLines {
    Q_OBJECT
public:
    explicit PermissionTreeView(PermissionTreeModel *model, QWidget *parent = nullptr);

    // The controls line by line, top to bottom, each line left to right.
    QList<QList<PermissionControl>> lines() const;
    // Where `control` is painted, in viewport coordinates (to click it).
    QRect controlRect(const PermissionControl &control) const;
    PermissionControl controlAt(const QPoint &viewportPos) const;
    // The control that has the keyboard (the first one until a key or a
    // click moves it).
    PermissionControl focusedControl() const;
    // Runs `control` as a click would.
    void trigger(const PermissionControl &control);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // PaintedFocus announces the keyboard's place; QTreeView's own focus and
    // selection events, numbered its own way, would name another part (as in
    // RecordTableView).
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override
    {
        QAbstractItemView::currentChanged(current, previous);
    }
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override
    {
        QAbstractItemView::selectionChanged(selected, deselected);
    }

private:
    // PaintedLines: the lines() of the tree.
    int lineCount() const override;
    QList<PaintedPlace> line(int line) const override;
    int lineOf(const QModelIndex &cell) const override;
    QString lineKey(int line) const override;
    void work(const PaintedPlace &place) override;
    QAccessibleInterface *accessiblePart(const PaintedPlace &place) const override;
    void placeChanged(const PaintedPlace &place, bool moved) override;

    // Spans and opens the module lines as the model says, then fits the height.
    void followShape();
    void followData(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);
    void fitHeight();
    QList<PermissionControl> flatControls() const;

    PermissionTreeModel *m_model;
    PermissionDelegate *m_delegate;
    PaintedFocus *m_focus = nullptr;
    PermissionControl m_pressed;
};
