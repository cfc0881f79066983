#pragma once

#include <QDate>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CalendarCard;
class KitFlyout;
class QLabel;

// A 280 x 30 field showing a labelled date range; a click opens the range
// calendar in a flyout under it. It never writes the dates itself: every
// choice goes to `onChanged`, and the owner passes the dates back in
// (setDates) when it has stored them.
class RangeDateSelector : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString title {};
        QString startDate {};
        QString endDate {};
        std::function<void(const QString &start, const QString &end)> onChanged {};
        // The last day that can be picked (date part only); none: 1 January, fifty years on.
        std::optional<QDateTime> lastDate {};
    };

    static constexpr int kWidth = 280;
    static constexpr int kHeight = 30;

    explicit RangeDateSelector(Params params, QWidget *parent = nullptr);

    void setDates(const QString &startDate, const QString &endDate);
    QString startText() const;
    QString endText() const;
    QWidget *clickArea() const { return m_area; }
    QLabel *startLabel() const { return m_start; }
    QLabel *endLabel() const { return m_end; }
    // Opens the calendar, as a click on the field does.
    CalendarCard *openCalendar();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    Params m_params;
    QWidget *m_area = nullptr;
    QLabel *m_start = nullptr;
    QLabel *m_end = nullptr;
};
