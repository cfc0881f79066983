#pragma once

#include "model/table_rows_model.h"
#include "widget/record_table_look.h"

#include <QStyledItemDelegate>

class RecordTableView;

// Paints every cell of a RecordTableView: the row's ground (chosen, under
// the pointer or plain) and lines, then the cell's text, tag, switch, radio
// mark or links, and the focus ring of the control that has the keyboard.
class RecordDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit RecordDelegate(RecordTableLook look, QObject *parent = nullptr);

    static QColor toneColor(CellTone tone);
    const RecordTableLook &look() const { return m_look; }

    // Where the controls of `index` sit within `cell`, left to right.
    QList<QRect> controlRects(const QModelIndex &index, const QRect &cell) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void paintText(QPainter *painter, const QRect &cell, const QModelIndex &index) const;
    // An avatar and its text within `row` (the cell, or its part above the line).
    void paintAvatarText(
        QPainter *painter, const QRect &row, const QString &icon, const QString &text, const QColor &color) const;
    // False when the cell has no controls.
    bool paintControls(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    RecordTableLook m_look;
};
