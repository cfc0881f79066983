#pragma once

#include "router/route_rules.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QWidget;

// The one router of the program: it decides which screen fills the screen
// area of the window. Going to a location replaces the screen (there is no
// back stack); paths match regardless of letter case and the "/login" and
// "/home" guards run whenever those locations are matched.
class Router : public QObject {
    Q_OBJECT
public:
    static Router &instance();

    // The widget whose only child is the current screen; goes to the initial
    // location "/login" when first attached. Not owned.
    void attach(QWidget *screenArea);
    QWidget *screenArea() const { return m_area; }

    // Goes to `location`; an unknown location leaves the screen as it is.
    void go(const QString &location);

    // The path of the route shown now ("" before the first go).
    QString location() const { return m_location; }
    QWidget *currentScreen() const { return m_screen; }

Q_SIGNALS:
    void locationChanged(const QString &location);

private:
    Router() = default;

    QPointer<QWidget> m_area;
    QPointer<QWidget> m_screen;
    std::optional<RouteRules::Screen> m_shown;
    QString m_location;
};
