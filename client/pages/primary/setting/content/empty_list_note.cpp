/*
 * Lays a NoDataList note over an item view's viewport while the view's model has no rows. The
 * helper object is parented to the view, so it lives as long as the view does. It follows the
 * model's reset, insert and remove signals and the viewport's resizes. On each one it sets the
 * note's width again, and after a model change also whether the note is shown.
 */
#include "pages/primary/setting/content/empty_list_note.h"

#include "widget/no_data_list.h"

#include <QAbstractItemView>
#include <QEvent>

namespace {

// Keeps the note on the view's viewport, across its width, shown while
// the model has no rows.
class EmptyListNote : public QObject {
public:
    explicit EmptyListNote(QAbstractItemView *view)
        : QObject(view), m_view(view), m_note(new NoDataList(view->viewport()))
    {
        QAbstractItemModel *model = view->model();
        connect(model, &QAbstractItemModel::modelReset, this, &EmptyListNote::follow);
        connect(model, &QAbstractItemModel::rowsInserted, this, &EmptyListNote::follow);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &EmptyListNote::follow);
        view->viewport()->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only viewport resizes move the note. Returning false lets every event go on to the
        // viewport as usual.
        if (event->type() == QEvent::Resize && watched == m_view->viewport())
            place();
        return false;
    }

private:
    void follow()
    {
        place();
        // The note is shown only at zero rows, and is hidden again by the first row inserted.
        m_note->setVisible(m_view->model()->rowCount() == 0);
    }
    void place() { m_note->setGeometry(0, 0, m_view->viewport()->width(), m_note->sizeHint().height()); }

    QAbstractItemView *m_view;
    NoDataList *m_note;
};

} // namespace

void showNoDataWhenEmpty(QAbstractItemView *view)
{
    // The object is owned by the view through its QObject parent, so the pointer needs no keeping.
    new EmptyListNote(view);
}
