#pragma once

#include <QObject>

// Placeholder until the stand-in service lands.
class BookingService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};
