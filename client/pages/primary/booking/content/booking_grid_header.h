#pragma once

#include <QHeaderView>

#include <functional>

class BookingGridModel;
class ScrollOffset;

// The header row of slot times (object name "bookingGridHeader") and the
// ground column with its whole-ground lock icons (object name
// "bookingGroundColumn"). Both are fixed while the body scrolls and follow
// it; wheeling over either scrolls the body too. To assistive technology each
// lock icon is a button named by what a press asks for
// (groundLockAccessibleName) and pressed as a click is.
class BookingGridHeader : public QHeaderView {
    Q_OBJECT
public:
    // `onLockTap` gets the row of a ground whose lock icon was pressed.
    BookingGridHeader(Qt::Orientation orientation, BookingGridModel *model, ScrollOffset *scroll,
        std::function<void(int row)> onLockTap = {}, QWidget *parent = nullptr);

    // Where the lock icon of `row` lies, in the column's coordinates.
    QRect lockIconRect(int row) const;
    int focusedRow() const { return m_focusRow; }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int lockRowAt(const QPoint &pos) const;

    ScrollOffset *m_scroll;
    std::function<void(int)> m_onLockTap;
    int m_focusRow = 0;
};
