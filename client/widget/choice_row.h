#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

// What MySegment and MyTab share: a row of titled choices showing the
// owner's `currentIndex` and following it through setCurrentIndex. A click on
// a choice, also on the chosen one, writes the position (writeCurrentIndex),
// shows it, then runs `onChange`.
class ChoiceRow : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QStringList titles {};
        int currentIndex = 0;
        std::function<void(int)> onChange {};
        // Stores the clicked position in the owner's value before `onChange` runs.
        std::function<void(int)> writeCurrentIndex {};
    };

    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);

protected:
    explicit ChoiceRow(Params params, QWidget *parent = nullptr);

    // What a click on choice `index` does.
    void tap(int index);
    // Shows m_current; the row calls it once its choices are built.
    virtual void refresh() = 0;

    Params m_params;
    int m_current = 0;
};
