#pragma once

#include "core/wait_bounds.h"

#include "app/gui_feedback.h"
#include "app/main_window.h"
#include "common/clock.h"
#include "common/feedback.h"
#include "core/settle.h"
#include "gui/demo_booking_grid.h"
#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/booking/booking_view.h"
#include "service_fixture.h"
#include "service_sign_in.h"
#include "session/controller_registry.h"
#include "widget/dialog_utils.h"
#include "widget/layer_host.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

// Toasts recorded; dialogs closed in the window, as the program's own
// feedback closes them.
class BookingPageFeedback final : public Feedback {
public:
    BookingPageFeedback() { Feedback::install(this); }
    ~BookingPageFeedback() override { Feedback::install(nullptr); }
    void toast(ToastKind kind, const QString &message) override { toasts.append({kind, message}); }
    void closeDialog(const QObject *dialog) override { m_gui.closeDialog(dialog); }
    void go(const QString &) override { }
    QString last() const { return toasts.isEmpty() ? QString() : toasts.last().second; }

    QList<QPair<ToastKind, QString>> toasts;

private:
    GuiFeedback m_gui;
};

// The booking page alone in the program's window of 1366 x 768, its administrator signed
// in to the stand-in's demo organisation with both clocks at `now`, and the
// demo day of the hourly project loaded (six grounds).
class BookingPageWindow {
public:
    // Fails the running test when any of it does not come about.
    void open(const QDateTime &now)
    {
        Clock::setForTesting([now] { return now; });
        service.setClock([now] { return now; });
        QString error;
        QVERIFY2(startAndSignIn(service, &error), qPrintable(error));
        // The program's own window: Tab goes as the kit's window has it.
        auto *shown = new MainWindow;
        window.reset(shown);
        auto *layout = new QVBoxLayout(shown->screenArea());
        layout->setContentsMargins(0, 0, 0, 0);
        page = new BookingIndexPage;
        layout->addWidget(page);
        shown->showReady();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        feedback = std::make_unique<BookingPageFeedback>();
        BookingController *c = page->controller();
        c->loadData();
        QTRY_VERIFY(c->isDayLoaded());
        QTRY_COMPARE(c->rowCount(), 6);
        QVERIFY(settle());
    }

    void close()
    {
        feedback.reset();
        window.reset();
        LayerHost::setDefaultWindow(nullptr);
        ControllerRegistry::resetForTesting();
        Clock::setForTesting({});
    }

    // What the grid shows now in `row` at `hour`.
    CellStatus statusAt(int row, int hour) const { return DemoBookingGrid::statusAt(page->controller(), row, hour); }
    int dialogs() const { return AlertDialogUtil::count(window.get()); }
    DialogLayer *topDialog() const { return AlertDialogUtil::topmost(window.get()); }

    ServiceFixture service;
    std::unique_ptr<QWidget> window;
    BookingIndexPage *page = nullptr;
    std::unique_ptr<BookingPageFeedback> feedback;
};
