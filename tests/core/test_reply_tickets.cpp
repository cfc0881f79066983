/*
 * Checks ReplyTickets, which lets only the newest request of each kind act on its answer.
 * take(kind) hands out a Ticket that stays current until another ticket of the same kind is taken
 * or the kind is dropped, and latest(kind, handler) wraps a handler so it runs only while its
 * ticket is current. Tickets and wrapped handlers stay usable after the ReplyTickets object is
 * destroyed, and then act as stale.
 */
#include "common/reply_tickets.h"

#include <QTest>

#include <functional>
#include <memory>

class TestReplyTickets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Two requests of one kind, answered in the wrong order: only the newer
    // answer is applied, whichever comes first.
    void onlyTheNewestAnswerOfAKindIsApplied_data()
    {
        QTest::addColumn<bool>("newerAnswersFirst");
        QTest::addRow("older answer last") << true;
        QTest::addRow("answers in order") << false;
    }
    void onlyTheNewestAnswerOfAKindIsApplied()
    {
        QFETCH(bool, newerAnswersFirst);
        ReplyTickets tickets;
        QString shown = QStringLiteral("none");
        // Taking the second wrapper of kind "day" makes this one stale before either is called.
        std::function<void(const QString &)> monday
            = tickets.latest(QStringLiteral("day"), [&shown](const QString &day) { shown = day; });
        std::function<void(const QString &)> tuesday
            = tickets.latest(QStringLiteral("day"), [&shown](const QString &day) { shown = day; });
        if (newerAnswersFirst) {
            tuesday(QStringLiteral("tuesday"));
            monday(QStringLiteral("monday"));
        } else {
            monday(QStringLiteral("monday"));
            tuesday(QStringLiteral("tuesday"));
        }
        // Whichever order the calls come in, only the newer wrapper's answer is shown.
        QCOMPARE(shown, QStringLiteral("tuesday"));
    }

    void ticketsOfOneKindLeaveOtherKindsAlone()
    {
        ReplyTickets tickets;
        const ReplyTickets::Ticket grounds = tickets.take(QStringLiteral("grounds"));
        const ReplyTickets::Ticket day = tickets.take(QStringLiteral("day"));
        // The third ticket is discarded at once, yet taking it still makes the earlier "day"
        // ticket stale.
        tickets.take(QStringLiteral("day"));
        QVERIFY(grounds.isCurrent());
        QVERIFY(!day.isCurrent());
    }

    void droppingMakesEveryTicketOnItsWayStale_data()
    {
        QTest::addColumn<bool>("everyKind");
        QTest::addRow("one kind") << false;
        QTest::addRow("every kind (a sign-out)") << true;
    }
    void droppingMakesEveryTicketOnItsWayStale()
    {
        QFETCH(bool, everyKind);
        ReplyTickets tickets;
        const ReplyTickets::Ticket first = tickets.take(QStringLiteral("list"));
        const ReplyTickets::Ticket other = tickets.take(QStringLiteral("other"));
        if (everyKind)
            tickets.dropAll();
        else
            tickets.drop(QStringLiteral("list"));
        QVERIFY(!first.isCurrent());
        // drop makes stale only the named kind, while dropAll also makes the "other" ticket stale.
        QCOMPARE(other.isCurrent(), !everyKind);
        // What is asked afterwards is wanted again.
        QVERIFY(tickets.take(QStringLiteral("list")).isCurrent());
    }

    // A reply may come after its owner is gone.
    void aTicketOutlivesItsOwner()
    {
        auto tickets = std::make_unique<ReplyTickets>();
        const ReplyTickets::Ticket ticket = tickets->take(QStringLiteral("list"));
        bool ran = false;
        // latest also wraps a handler that takes no arguments.
        auto handler = tickets->latest(QStringLiteral("other"), [&ran] { ran = true; });
        // Destroying the owner must leave the ticket and the wrapped handler callable, only stale.
        tickets.reset();
        QVERIFY(!ticket.isCurrent());
        handler();
        QVERIFY(!ran);
        // A default-constructed Ticket belongs to no owner and is never current.
        QVERIFY(!ReplyTickets::Ticket().isCurrent());
    }
};

QTEST_APPLESS_MAIN(TestReplyTickets)
#include "test_reply_tickets.moc"
