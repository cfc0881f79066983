/*
 * Feedback that forwards every toast, dialog close and route change to a GuiFeedback it holds, and
 * also keeps each toast's kind and text in `toasts`, in order, for tests to read afterwards.
 */
#pragma once

#include "app/gui_feedback.h"

#include <QList>
#include <QPair>
#include <QString>

// Shows everything in the window as usual and remembers the toasts.
class TeeFeedback final : public Feedback {
public:
    void toast(ToastKind kind, const QString &message) override
    {
        toasts.append({kind, message});
        m_gui.toast(kind, message);
    }
    void closeDialog(const QObject *dialog) override { m_gui.closeDialog(dialog); }
    void go(const QString &route) override { m_gui.go(route); }

    // The text of the latest toast, or a null string while none has come.
    QString last() const { return toasts.isEmpty() ? QString() : toasts.last().second; }
    QList<QPair<ToastKind, QString>> toasts;

private:
    GuiFeedback m_gui;
};
