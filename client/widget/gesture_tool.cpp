#include "widget/gesture_tool.h"

#include "widget/kit_focus.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

GestureTool::GestureTool(QWidget *child, std::function<void()> onTap, std::function<void()> onPress)
    : QObject(child), m_child(child), m_onTap(std::move(onTap)), m_onPress(std::move(onPress))
{
    child->setCursor(Qt::PointingHandCursor);
    // Transparent parts of the child take the click as well.
    child->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    child->installEventFilter(this);
    // From the keyboard the area is a button: Tab reaches it, Space or Enter taps.
    const QPointer<GestureTool> alive(this);
    KitFocus::makeReachable(child, [alive] {
        if (alive && alive->m_onPress) {
            auto action = alive->m_onPress;
            action();
        }
        if (alive && alive->m_onTap) {
            auto action = alive->m_onTap;
            action();
        }
    });
}

QWidget *GestureTool::wrap(QWidget *child, std::function<void()> onTap, std::function<void()> onPress)
{
    new GestureTool(child, std::move(onTap), std::move(onPress));
    return child;
}

bool GestureTool::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_child)
        return false;
    const QPointer<GestureTool> alive(this);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_pressed = true;
            if (m_onPress) {
                auto action = m_onPress;
                action();
            }
            // The press action may have removed the child (and this tool).
            if (!alive)
                return false;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_pressed) {
            m_pressed = false;
            if (m_child->rect().contains(mouse->position().toPoint()) && m_onTap) {
                // The action may rebuild (and delete) the child.
                auto action = m_onTap;
                action();
            }
        }
        break;
    }
    default:
        break;
    }
    // Never consumed: the child and whatever lies behind it see the click too.
    return false;
}
