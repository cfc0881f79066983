#pragma once

#include "common/feedback.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

// Points the preferences store and the XDG config and runtime folders at a fresh temporary
// folder for one test program. Create it before anything touches QSettings
// (QTEST_*_MAIN's initMain, or the first line of main).
class TestEnv {
public:
    static void isolate();
    // Loads the secrets as the program does when it starts and waits until
    // the credential store has answered (or was given up on), so that what a
    // test builds or reads next finds them in memory. False when that took
    // longer than the store's read bound allows.
    static bool loadSecrets();
    // The folder every per-user file of this test program lives in.
    static QString root();
};

// A Feedback that remembers what a controller asked the user to see.
class RecordingFeedback final : public Feedback {
public:
    struct Toast {
        ToastKind kind;
        QString message;
    };

    RecordingFeedback() { Feedback::install(this); }
    ~RecordingFeedback() override { Feedback::install(nullptr); }

    void toast(ToastKind kind, const QString &message) override { toasts.append({kind, message}); }
    void closeDialog(const QObject *dialog) override
    {
        ++dialogsClosed;
        closedDialogs.append(dialog);
    }
    void go(const QString &route) override { routes.append(route); }

    QString lastToast() const { return toasts.isEmpty() ? QString() : toasts.last().message; }
    void clear()
    {
        toasts.clear();
        routes.clear();
        dialogsClosed = 0;
        closedDialogs.clear();
    }

    QList<Toast> toasts;
    QList<QString> routes;
    int dialogsClosed = 0;
    // The dialogs a controller closed, in order (compared, never used).
    QList<const QObject *> closedDialogs;
};
