#pragma once

#include "widget/kit_accessible.h"
#include "widget/record_control.h"
#include "widget/record_table_view.h"

#include <QAccessibleActionInterface>
#include <QPersistentModelIndex>

// One painted part of a table to assistive tools: a control (a button or a
// check box that can be pressed), a cell's text, or a row as a whole, which a
// screen reader reads while the row itself has the keyboard. A part holds its
// cell by a persistent index: it stays the part of its record when rows come,
// go or move, and is no longer valid once its row has gone.
class RecordPartAccessible : public KitAccessible::PaintedPart<RecordTableView>, public QAccessibleActionInterface {
public:
    enum class Kind { Control, Cell, Row };

    // `cell` is the row's first cell for a row; `control` counts a control in its cell.
    RecordPartAccessible(RecordTableView *view, QPersistentModelIndex cell, Kind kind, int control = -1)
        : PaintedPart(view), m_cell(std::move(cell)), m_kind(kind), m_control(control)
    {
    }

    bool isValid() const override
    {
        if (!owner() || !m_cell.isValid())
            return false;
        return m_kind != Kind::Control || owner()->controls(m_cell.row()).contains(control());
    }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || t != QAccessible::Name)
            return {};
        switch (m_kind) {
        case Kind::Row:
            return owner()->rowText(m_cell.row());
        case Kind::Control:
            return owner()->controlName(control());
        case Kind::Cell:
            break;
        }
        return m_cell.data(Qt::AccessibleTextRole).toString();
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = m_kind == Kind::Row ? owner()->rowRect(m_cell.row())
            : m_kind == Kind::Control           ? owner()->controlRect(control())
                                                : owner()->visualRect(m_cell);
        return QRect(owner()->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override
    {
        if (m_kind == Kind::Row)
            return QAccessible::Row;
        if (m_kind == Kind::Cell)
            return QAccessible::Cell;
        if (isValid() && owner()->isRadio(control()))
            return QAccessible::RadioButton;
        return isValid() && owner()->isSwitch(control()) ? QAccessible::CheckBox : QAccessible::Button;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        if (m_kind == Kind::Row) {
            state.focusable = owner()->focusPolicy() != Qt::NoFocus;
            state.focused
                = owner()->hasFocus() && owner()->focusedRow() == m_cell.row() && !owner()->focusedControl().isValid();
        } else if (m_kind == Kind::Control) {
            state.focusable = true;
            state.focused = owner()->hasFocus() && owner()->focusedControl() == control();
            if (owner()->isSwitch(control())) {
                state.checkable = true;
                state.checked = m_cell.data(RecordTableModel::SwitchRole).toBool();
            } else if (owner()->isRadio(control())) {
                state.checkable = true;
                state.checked = m_cell.data(RecordTableModel::RadioRole).toBool();
            }
        }
        state.selected = owner()->selectionModel()->isRowSelected(m_cell.row(), {});
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface && m_kind == Kind::Control)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    QStringList actionNames() const override
    {
        if (!isValid())
            return {};
        // A radio mark is pressed to choose its row, as the kit's radio choice is.
        if (owner()->isRadio(control()))
            return {pressAction(), toggleAction()};
        return {owner()->isSwitch(control()) ? toggleAction() : pressAction()};
    }
    void doAction(const QString &actionName) override
    {
        if (isValid() && actionNames().contains(actionName))
            owner()->trigger(control());
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    RecordControl control() const { return RecordControl {m_cell.row(), m_cell.column(), m_control}; }

    QPersistentModelIndex m_cell;
    Kind m_kind;
    int m_control;
};
