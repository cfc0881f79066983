#pragma once

#include <QBoxLayout>
#include <QList>
#include <QWidget>

#include <functional>

class QAbstractItemModel;
class QVBoxLayout;

// Moves the widgets of rows `first`..`last` of a model before its row `to`
// (as rowsMoved tells it), in `rows` and in `column`, where row 0 stands at
// `column`'s item `offset`. The widgets are kept, and the focus in them.
// Returns the first row whose place changed.
template<class Widget>
int moveRowWidgets(QList<Widget *> &rows, QBoxLayout *column, int offset, int first, int last, int to)
{
    const int count = last - first + 1;
    const int at = to > last ? to - count : to;
    const QList<Widget *> moving = rows.mid(first, count);
    rows.remove(first, count);
    for (Widget *row : moving)
        column->removeWidget(row);
    for (int i = 0; i < count; ++i) {
        rows.insert(at + i, moving.at(i));
        column->insertWidget(offset + at + i, moving.at(i));
    }
    return qMin(first, at);
}

// The rows of a list whose records are edited in place (a dialog's
// segments, its card types): one widget per row of a model, top to bottom.
// A row's widget is made once and kept while its row stays; the changes of
// its row reach it through `show`. A row whose widget no longer `fits` it
// (it edits inputs that the row no longer has) gets a new one.
class EditorRows : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QAbstractItemModel *model = nullptr;
        std::function<QWidget *(int row)> make;
        std::function<bool(QWidget *widget, int row)> fits = [](QWidget *, int) { return true; };
        std::function<void(QWidget *widget, int row)> show;
    };

    explicit EditorRows(Params params, QWidget *parent = nullptr);

    int count() const { return int(m_rows.size()); }
    QWidget *row(int index) const { return m_rows.value(index); }

private:
    void insertRows(int first, int last);
    void removeRows(int first, int last);
    void showRows(int first, int last);
    void resetRows();
    // Later: the key or click that changed the list may be running in it.
    void drop(QWidget *row);

    Params m_params;
    QVBoxLayout *m_column = nullptr;
    QList<QWidget *> m_rows;
};
