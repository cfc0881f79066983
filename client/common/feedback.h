#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// How controllers speak to the user without touching a widget: the window
// installs the real implementation, tests install a recorder.
class Feedback {
public:
    enum class ToastKind { Success, Warning, Error };

    virtual ~Feedback() = default;
    virtual void toast(ToastKind kind, const QString &message) = 0;
    // Closes the dialog that `dialog` is or lies in, when it is still open;
    // never another one, whichever is on top.
    virtual void closeDialog(const QObject *dialog) = 0;
    // Replaces the screen with the one of `route` ("/login", "/home", ...).
    virtual void go(const QString &route) = 0;

    // Never null: a silent implementation stands in until one is installed.
    static Feedback &current();
    // Not owned. Pass nullptr to go back to the silent one.
    static void install(Feedback *feedback);

    static void success(const QString &message) { current().toast(ToastKind::Success, message); }
    static void warning(const QString &message) { current().toast(ToastKind::Warning, message); }
    static void error(const QString &message) { current().toast(ToastKind::Error, message); }
};

// The dialog a command was sent from (the dialog itself or its content), kept
// while the command's answer is on its way. Its success closes that dialog
// and no other: meanwhile another one may have opened on top of it (a second
// click opening a second question), or the user may have closed it.
class CommandDialog {
public:
    CommandDialog() = default;
    explicit CommandDialog(const QObject *dialog) : m_dialog(dialog) { }
    // A dialog the view closes itself (one that the command's answer may find
    // closed already; `close` must then do nothing).
    explicit CommandDialog(std::function<void()> close) : m_close(std::move(close)) { }

    void close() const
    {
        if (m_close)
            m_close();
        else if (m_dialog)
            Feedback::current().closeDialog(m_dialog.data());
    }

private:
    QPointer<const QObject> m_dialog;
    std::function<void()> m_close;
};
