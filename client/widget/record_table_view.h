#pragma once

#include "model/table_rows_model.h"
#include "widget/painted_focus.h"
#include "widget/record_control.h"
#include "widget/record_delegate.h"
#include "widget/record_table_look.h"

#include <QTableView>

// The rows of a table of records: fixed-height rows whose columns split the
// width as the header's flex weights do (RecordTableModel::columns()). The
// keyboard's place in them is PaintedFocus's: a row is a line of places (the
// row itself where rows open a record, or where it has no control; then its
// controls), kept by identity through every change of the model.
class RecordTableView : public QTableView, private PaintedLines {
    Q_OBJECT
public:
    RecordTableView(RecordTableModel *model, RecordTableLook look, QWidget *parent = nullptr);

    RecordTableModel *recordModel() const { return m_model; }

    // Tints the row under the pointer as well (the bills); off by default.
    void setHighlightHoveredRow(bool highlight);
    int hoveredRow() const { return m_hoveredRow; }
    // Whether a row itself opens its record (rowActivated); off by default.
    void setRowsActivate(bool activate);

    // The controls of `row`, left to right.
    QList<RecordControl> controls(int row) const;
    // The control whose text is `text` in `row`, or an invalid one.
    RecordControl control(int row, const QString &text) const;
    // Where `control` is painted, in viewport coordinates (to click it).
    QRect controlRect(const RecordControl &control) const;
    QRect actionRect(int row, const QString &text) const { return controlRect(control(row, text)); }
    // The text a control shows (a switch: what it turns), by which the
    // control is told apart in its row and reported (actionTriggered); a
    // radio mark's is its row's (the model may say it in words:
    // Qt::AccessibleTextRole).
    QString controlText(const RecordControl &control) const;
    // What a control is called to assistive technology: a switch or a link
    // with its row's name before its text ("银行卡 状态"), a radio mark by
    // its row's texts.
    QString controlName(const RecordControl &control) const;
    // What names row `row` among the rows: the text of the model's
    // identifying column, or "" for none.
    QString rowName(int row) const;
    // What row `row` says, its cells' texts in turn (skipping `exceptColumn`):
    // a row's accessible name.
    QString rowText(int row, int exceptColumn = -1) const;
    // Where row `row` is painted, in viewport coordinates.
    QRect rowRect(int row) const;
    // The columns' titles, left to right.
    QStringList columnTitles() const;
    bool isSwitch(const RecordControl &control) const;
    bool isRadio(const RecordControl &control) const;
    RecordControl controlAt(const QPoint &viewportPos) const;

    // What has the keyboard in the table: a control, or (control invalid)
    // the row focusedRow() itself; -1 while no row has it.
    RecordControl focusedControl() const;
    int focusedRow() const;
    // Runs `control` as a click would.
    void trigger(const RecordControl &control);

Q_SIGNALS:
    void actionTriggered(int row, int column, const QString &text);
    // A click on a row outside its controls, or Space or Enter on the row.
    void rowActivated(int row, int column);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // The keyboard's place is announced by PaintedFocus, which numbers the
    // view's parts as its accessible face does; Qt's item views send their own
    // focus and selection events numbered by cells and headers, which would
    // name another part, so only the item view's base handling runs.
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override
    {
        QAbstractItemView::currentChanged(current, previous);
    }
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override
    {
        QAbstractItemView::selectionChanged(selected, deselected);
    }

private:
    // PaintedLines: one line per row.
    int lineCount() const override;
    QList<PaintedPlace> line(int row) const override;
    int lineOf(const QModelIndex &cell) const override;
    QString lineKey(int row) const override;
    void work(const PaintedPlace &place) override;
    QAccessibleInterface *accessiblePart(const PaintedPlace &place) const override;
    void placeChanged(const PaintedPlace &place, bool moved) override;

    static RecordControl controlOf(const PaintedPlace &place);
    PaintedPlace placeOf(const RecordControl &control) const;
    void fitColumns();
    void followControls();
    void followRows();
    void setHoveredRow(int row);
    void chooseRow(int row);

    RecordTableModel *m_model;
    RecordDelegate *m_delegate;
    PaintedFocus *m_focus = nullptr;
    bool m_highlightHovered = false;
    bool m_rowsActivate = false;
    int m_hoveredRow = -1;
    PaintedPlace m_pressed;
    bool m_pressedControl = false;
};
