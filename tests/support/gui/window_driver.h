#pragma once

#include "core/wait_bounds.h"
#include "widget/common_text_field.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QTest>
#include <QWidget>

#include <functional>

// Drives a window the way a person would, finding its controls by object
// name: typing into the kit's text fields and pressing at a control's centre.
class WindowDriver {
public:
    // `window` answers the window to drive now (it may be replaced).
    explicit WindowDriver(std::function<QWidget *()> window) : m_window(std::move(window)) { }

    // Pages built side by side may share a kit control's name (each page's
    // MyTab calls its tabs "tab0"...): the one showing wins over hidden ones.
    template<class T = QWidget> T *find(const QString &name) const
    {
        QWidget *window = m_window();
        if (!window)
            return nullptr;
        const QList<T *> found = window->findChildren<T *>(name);
        for (T *widget : found) {
            if (widget->isVisible())
                return widget;
        }
        return found.isEmpty() ? nullptr : found.first();
    }

    // The editing widget of the CommonTextField called `fieldName`.
    QWidget *editor(const QString &fieldName) const
    {
        auto *box = find<CommonTextField>(fieldName);
        return box ? box->editor() : nullptr;
    }

    [[nodiscard]] bool type(const QString &fieldName, const QString &text) const
    {
        QWidget *edit = editor(fieldName);
        if (!edit)
            return false;
        QTest::keyClicks(edit, text);
        return true;
    }

    // Waits for the control to show, then clicks where a real press would
    // land: the deepest widget under its centre.
    [[nodiscard]] bool click(const QString &name) const
    {
        if (!QTest::qWaitFor([&] { return find(name) && find(name)->isVisible(); }, kWaitBoundMs))
            return false;
        QWidget *widget = find(name);
        QPoint at = widget->rect().center();
        if (QWidget *inner = widget->childAt(at)) {
            at = inner->mapFrom(widget, at);
            widget = inner;
        }
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        return true;
    }

private:
    std::function<QWidget *()> m_window;
};
