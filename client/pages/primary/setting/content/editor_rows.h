#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QAbstractItemModel;
class QVBoxLayout;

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
    void moveRows(int first, int last, int to);
    void showRows(int first, int last);
    void resetRows();
    // Later: the key or click that changed the list may be running in it.
    void drop(QWidget *row);

    Params m_params;
    QVBoxLayout *m_column = nullptr;
    QList<QWidget *> m_rows;
};
