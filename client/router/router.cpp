#include "router/router.h"

#include "router/route_screens.h"
#include "tools/storage_keys.h"
#include "widget/kit_focus.h"

#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>
#include <QtDebug>

Router &Router::instance()
{
    static Router router;
    return router;
}

void Router::attach(QWidget *screenArea)
{
    if (m_area == screenArea)
        return;
    m_area = screenArea;
    if (!m_area->layout()) {
        auto *layout = new QVBoxLayout(m_area);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    m_screen = nullptr;
    m_shown.reset();
    m_location.clear();
    go(RouteRules::kInitialLocation);
}

void Router::go(const QString &location)
{
    const std::optional<RouteRules::Route> route
        = RouteRules::resolve(location, [] { return StorageKeys::loginStatus.data(); });
    if (!route) {
        qWarning("Router: no route for %s", qUtf8Printable(location));
        return;
    }
    // The shell's children all show the same shell: moving between them
    // keeps it (and the section selected in it).
    if (!m_area || !m_screen || m_shown != route->screen) {
        if (m_area) {
            QWidget *next = RouteScreens::make(route->screen);
            if (m_screen) {
                m_screen->hide();
                m_area->layout()->removeWidget(m_screen);
                m_screen->deleteLater();
            }
            m_area->layout()->addWidget(next);
            next->show();
            m_screen = next;
            // A screen starts with the keyboard on its first control (the
            // shell: on its section page's).
            KitFocus::enter(next);
        }
        m_shown = route->screen;
    }
    m_location = route->path;
    Q_EMIT locationChanged(m_location);
}
