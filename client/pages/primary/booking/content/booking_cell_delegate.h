#pragma once

#include <QStyledItemDelegate>

// Paints one cell: its status colour with a thin border, the press overlay,
// the lock image or the label or price, and the selected badge.
class BookingCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
