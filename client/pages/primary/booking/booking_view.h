#pragma once

#include <QWidget>

class BookingController;

// The booking section's page, built inside the shell's page frame. Its
// constructor registers a BookingController unless one is registered already, and
// keeps the registered one. Object name "bookingPage".
class BookingIndexPage : public QWidget {
    Q_OBJECT
public:
    explicit BookingIndexPage(QWidget *parent = nullptr);

    BookingController *controller() const { return m_controller; }

private:
    BookingController *m_controller;
};
