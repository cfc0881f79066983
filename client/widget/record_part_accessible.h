#pragma once

#include "widget/kit_accessible.h"
#include "widget/record_control.h"
#include "widget/record_table_view.h"

#include <QAccessibleActionInterface>

// One painted part of a table to assistive tools: a control (a button or a
// check box that can be pressed), a cell's text, or a row (column -1) as a
// whole, which a screen reader reads while the row itself has the keyboard.
class RecordPartAccessible : public KitAccessible::PaintedPart<RecordTableView>, public QAccessibleActionInterface {
public:
    RecordPartAccessible(RecordTableView *view, RecordControl part) : PaintedPart(view), m_part(part) { }

    bool isValid() const override
    {
        if (!owner() || m_part.row >= owner()->model()->rowCount() || m_part.column >= owner()->model()->columnCount())
            return false;
        if (isRow())
            return true;
        return !isControl() || m_part.index < owner()->controls(m_part.row).size();
    }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || t != QAccessible::Name)
            return {};
        if (isRow())
            return owner()->rowText(m_part.row);
        if (isControl())
            return owner()->controlText(m_part);
        return index().data(Qt::AccessibleTextRole).toString();
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = isRow() ? owner()->rowRect(m_part.row)
            : isControl()           ? owner()->controlRect(m_part)
                                    : owner()->visualRect(index());
        return QRect(owner()->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override
    {
        if (isRow())
            return QAccessible::Row;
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
        if (isRow()) {
            state.focusable = owner()->focusPolicy() != Qt::NoFocus;
            state.focused
                = owner()->hasFocus() && owner()->focusedRow() == m_part.row && !owner()->focusedControl().isValid();
        } else if (isControl()) {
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
    bool isRow() const { return m_part.column < 0; }
    bool isControl() const { return m_part.index >= 0; }
    QModelIndex index() const { return owner()->model()->index(m_part.row, m_part.column); }

    RecordControl m_part;
};
