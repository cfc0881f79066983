#pragma once

#include "common/controller_registry.h"
#include "common/json.h"
#include "common/text_controller.h"
#include "model/customer_model.h"
#include "model/week_model.h"

#include <QList>
#include <QString>

// One column of the grid: its start as "HH:mm" and the same time in hours.
struct TimeSlot {
    QString time;
    double value = 0;
};

// One ground of the grid: the service's ground map as it arrived, and whether
// every slot of it is locked on the shown day.
struct GroundRow {
    Json map;
    bool allLocked = false;
};

// The booking page's state: the projects and the chosen one, its slots, the
// shown day with its week strip, the project's grounds with the day's locks
// and orders, and the lists the booking forms offer.
class BookingController : public Controller {
    Q_OBJECT
public:
    BookingController();

    // Starts, without waiting for any: the projects, the week strip (with the
    // grounds and the day's bookings), the payment methods, the member list
    // and the day's bookings.
    void loadData();

    void loadProjectList();
    // Rebuilds the week strip around the shown day, then reloads the grounds.
    void getCalendar();
    void loadGroundList();
    void getGroundOrderInfo();
    void getPaymentPatternListData();
    void getCustomerListData();

    // The grid's columns for a project open from `startSecs` to `endSecs`
    // (seconds since midnight) in slots of `duration` minutes.
    static QList<TimeSlot> buildTimeSlots(double startSecs, double endSecs, int duration);

    const QString &currentProjectId() const { return m_currentProjectId; }
    const Json &projectList() const { return m_projectList; }
    const Json &priceTemplates() const { return m_priceTemplates; }
    int slotDuration() const { return m_slotDuration; }
    int minBookingCount() const { return m_minBookingCount; }
    const QList<TimeSlot> &timeSlots() const { return m_timeSlots; }

    const QString &selectedDate() const { return m_selectedDate; }
    void setSelectedDate(const QString &date);
    const QList<WeekModel> &weekDays() const { return m_weekDays; }
    const QList<GroundRow> &groundList() const { return m_groundList; }
    const Json &occupyList() const { return m_occupyList; }
    const Json &orderList() const { return m_orderList; }

    // The available payment methods as the service sent them.
    const Json &paymentPatternList() const { return m_paymentPatternList; }

    const QList<CustomerModel> &customerList() const { return m_customerList; }
    TextController memberSearchInput;
    CustomerModel selectedCustomer;

Q_SIGNALS:
    void changed();

protected:
    void clearAccountState() override;

private:
    QString m_currentProjectId;
    Json m_projectList = Json::array();
    Json m_priceTemplates = Json::array();
    int m_slotDuration = 0;
    int m_minBookingCount = 0;
    QList<TimeSlot> m_timeSlots;

    QString m_selectedDate;
    QList<WeekModel> m_weekDays;
    QList<GroundRow> m_groundList;
    Json m_occupyList = Json::array();
    Json m_orderList = Json::array();

    Json m_paymentPatternList = Json::array();
    QList<CustomerModel> m_customerList;
};
