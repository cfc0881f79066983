#pragma once

#include "theme/kit_theme.h"
#include "theme/text_styles.h"

#include <QList>
#include <QListWidget>
#include <QString>
#include <QWidget>

#include <functional>

// The look of a list of the kit: one row height, one text style and the same
// inset for every row, the current row filled, a checked row's text in blue,
// and the kit's slim scrollbar instead of the platform's.
struct KitListLook {
    int rowHeight = KitTheme::listRowHeight;
    TextStyle text = TextStyles::bodyMedium;
    QColor currentFill = KitTheme::lineSoft;
    // The current row's text; invalid keeps the text colour.
    QColor currentText {};
    int inset = 16;
    // In a menu the current row follows the pointer; in a list of choices it
    // stays where it was chosen.
    bool currentFollowsPointer = true;

    // Lays the look on a QListWidget (its rows, frame and scrollbar).
    void applyTo(QListWidget *list) const;
};

// A list of the kit (a pop-up list, a picker's column). Qt's list tells
// assistive technology of each new current entry as a focus, also while the
// list has no focus (a list refilled beside the one in use, a list filled
// before it shows), and a reader then says that entry instead of the one the
// keyboard is on. This one tells its current entry only while it has the
// focus; as it takes the focus the kit tells the entry then current.
class KitListWidget : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
};

// A drop-down list or pop-up menu: a card of entries in a flyout inside the
// window, under the control that opened it (over it when there is no room
// below). At most KitTheme::popupMaxRows rows show, fewer where the window
// leaves less room; the rest scroll. The keyboard goes to the list: Up and
// Down move, Enter or a click chooses, Esc closes. Choosing closes the list
// first, then runs the entry's action.
class KitPopupList : public QWidget {
    Q_OBJECT
public:
    struct Entry {
        QString label;
        std::function<void()> onChosen;
        bool checked = false;
    };

    struct Options {
        KitListLook look {};
        int minWidth = 0;
        Qt::Alignment alignment = Qt::AlignLeft;
        QString objectName = QStringLiteral("kitPopupList");
        // What assistive tools call the list; by default what its anchor is called.
        QString accessibleName {};
    };

    // Opens the list under `anchor`; it lives until it closes.
    static KitPopupList *open(QWidget *anchor, QList<Entry> entries, const Options &options);

    QListWidget *list() const { return m_list; }
    int count() const { return int(m_entries.size()); }
    QString label(int row) const { return m_entries.value(row).label; }
    bool isChecked(int row) const { return m_entries.value(row).checked; }
    // Rows that fit without scrolling.
    int visibleRows() const;
    // What a click on row `row` does.
    void choose(int row);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KitPopupList(
        QList<Entry> entries, const Options &options, int maxHeight, int minWidth, const QString &accessibleName);

    QList<Entry> m_entries;
    QListWidget *m_list = nullptr;
    int m_rowHeight = 36;
    bool m_chosen = false;
};
