#pragma once

#include "common/feedback.h"

// What controllers say to the user, shown in the main window: toasts,
// closing the dialog a command came from and going to a route.
class GuiFeedback final : public Feedback {
public:
    void toast(ToastKind kind, const QString &message) override;
    void closeDialog(const QObject *dialog) override;
    void go(const QString &route) override;
};
