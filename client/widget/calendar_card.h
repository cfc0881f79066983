#pragma once

#include <QDate>
#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// The month grid of a calendar card: Monday first, one page per month. From
// the keyboard the arrows move a day cursor (Up and Down by a week, Page Up
// and Page Down by a month) and Space or Enter picks the day under it.
class CalendarMonthGrid : public QWidget {
    Q_OBJECT
public:
    // Six rows of this height end where the action buttons, 10 px under
    // them, come to stand on the line of "重置" (13 px up from the bottom).
    static constexpr int kRowHeight = 44;

    explicit CalendarMonthGrid(QWidget *parent = nullptr);

    void setMonth(int year, int month);
    int year() const { return m_year; }
    int month() const { return m_month; }
    void setBounds(const QDate &first, const QDate &last);
    void setToday(const QDate &today);
    void setSelection(const QList<QDate> &days);
    bool isSelectable(const QDate &day) const;
    // Where `day` is drawn, when it is in the month shown.
    QRect dayRect(const QDate &day) const;
    // The keyboard's day, always in the month shown.
    void setCursorDay(const QDate &day);

Q_SIGNALS:
    void dayPicked(const QDate &day);
    // The keyboard's day moved into another month.
    void monthWanted(int year, int month);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QDate dayAt(const QPoint &pos) const;

    int m_year = 2000;
    int m_month = 1;
    QDate m_first;
    QDate m_last;
    QDate m_today;
    QList<QDate> m_selection;
    QDate m_cursor;
};

// The calendar card of the date controls, 320 x 400: a month view with
// "重置" at the bottom left and cancel and OK at the bottom right. Picking
// days changes only the card's pending selection; the three actions close
// the flyout that holds the card and then report.
class CalendarCard : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Range, Single };

    struct Params {
        Mode mode = Mode::Range;
        QList<QDate> initialSelection {};
        QDate firstDate {};
        QDate lastDate {};
        QDate today {};
        // OK with days picked: the first and last (the same day once when one is picked).
        std::function<void(const QList<QDate> &)> onConfirm {};
        std::function<void()> onReset {};
        std::function<void()> onCancel {};
    };

    static constexpr int kWidth = 320;
    static constexpr int kHeight = 400;

    explicit CalendarCard(Params params, QWidget *parent = nullptr);

    const QList<QDate> &pendingSelection() const { return m_pending; }
    CalendarMonthGrid *grid() const { return m_grid; }
    QLabel *monthTitle() const { return m_title; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    QWidget *resetButton() const { return m_reset; }
    QDate firstDate() const { return m_params.firstDate; }
    QDate lastDate() const { return m_params.lastDate; }

    // Shows the month of `day` and picks it, as a click on it does.
    void pick(const QDate &day);
    void showMonth(int year, int month);

    static QString dateText(const QDate &day);
    // A date text ("yyyy-MM-dd", or longer with a time after it) as a date.
    static QDate parseDate(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refreshTitle();

    Params m_params;
    QList<QDate> m_pending;
    CalendarMonthGrid *m_grid = nullptr;
    QLabel *m_title = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QWidget *m_reset = nullptr;
};
