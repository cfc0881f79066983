#pragma once

#include <QString>

#include <optional>

class BaseEntity;

// How controllers speak to the user without touching a widget: the window
// installs the real implementation, tests install a recorder.
class Feedback {
public:
    enum class ToastKind { Success, Warning, Error };

    virtual ~Feedback() = default;
    virtual void toast(ToastKind kind, const QString &message) = 0;
    // Closes the topmost dialog layer.
    virtual void closeDialog() = 0;
    // Replaces the screen with the one of `route` ("/login", "/home", ...).
    virtual void go(const QString &route) = 0;

    // Never null: a silent implementation stands in until one is installed.
    static Feedback &current();
    // Not owned. Pass nullptr to go back to the silent one.
    static void install(Feedback *feedback);

    static void success(const QString &message) { current().toast(ToastKind::Success, message); }
    static void warning(const QString &message) { current().toast(ToastKind::Warning, message); }
    static void error(const QString &message) { current().toast(ToastKind::Error, message); }

    // Whether the service took a command. Its refusal is shown as an error;
    // an exchange that failed shows nothing (the network layer has said so).
    static bool accepted(const std::optional<BaseEntity> &reply);
};
