#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QWidget;

// The click area of clickable texts, images and rows that are not buttons:
// a hand cursor over `child`, `onTap` on a click inside it, `onPress` (when
// given) as the button goes down. It watches the child's events without
// consuming them, so the child and what lies behind it still get them, and
// it takes clicks on the child's transparent parts too. Tab reaches the child
// and Space or Enter taps it, as they press a button.
class GestureTool : public QObject {
    Q_OBJECT
public:
    // Owned by `child`; returns the child for use in layouts.
    static QWidget *wrap(QWidget *child, std::function<void()> onTap, std::function<void()> onPress = {});

    GestureTool(QWidget *child, std::function<void()> onTap, std::function<void()> onPress = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_child;
    std::function<void()> m_onTap;
    std::function<void()> m_onPress;
    bool m_pressed = false;
};
