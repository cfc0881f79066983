#pragma once

#include "common/feedback.h"

#include <QString>

class QWidget;

// Short messages at the top of the window. A toast is a layer over the
// screen of `context`'s window (above every open dialog); a null context
// means the main window. Each call returns at once; the toast slides in
// (500 ms), stays 1.5 s, slides out (500 ms) and closes. A click anywhere
// while it shows closes it at once and reaches nothing beneath. To a screen
// reader the card is a notification named with its message, said as it
// shows (also over another toast still showing).
//
// Object names for tests: layer "toastLayer", card "toastCard", message
// "toastMessage", close button "toastClose"; the layer's slide-in animation
// "toastSlideIn" and the timer of its rest "toastRest".
class ToastUtils {
public:
    static void showSuccess(QWidget *context, const QString &message);
    static void showWarning(QWidget *context, const QString &message);
    static void showError(QWidget *context, const QString &message);
    static void show(Feedback::ToastKind kind, QWidget *context, const QString &message);

    // Toasts showing now over `context`'s window (null: the main window).
    static int count(QWidget *context = nullptr);
};
