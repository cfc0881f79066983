#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <utility>

// Drops the answer to a request that a newer request of the same kind has
// replaced: another day of the grid, another project, another page of a
// list. Answers arrive in any order, so without this the slower, older one
// would overwrite the newer state.
//
// Every controller has one (Controller::latest, Controller::replies); the
// usual form wraps the reply handler of a load:
//
//   NetworkTool::instance().get(path, query, this, latest(QStringLiteral("grounds"), [this](auto reply) {
//       ... // runs only while no later "grounds" load was started
//   }));
//
// Where only part of a handler must wait for the newest request (a toast is
// shown whatever, the screen moves on only if still current), take a ticket:
//
//   const ReplyTickets::Ticket ticket = replies().take(QStringLiteral("reset"));
//   ... [this, ticket](auto reply) { Feedback::success(...); if (ticket.isCurrent()) setCurrentStep(3); }
//
// A dialog closed meanwhile needs nothing of this: NetworkTool drops a reply
// whose context object is gone. Signing out drops every answer still on its
// way (ControllerRegistry::clearAccountState).
class ReplyTickets {
    struct Counters {
        QHash<QString, quint64> latest;
        quint64 generation = 0;
    };

public:
    // Stands for one request of a kind; current until a newer request of the
    // same kind is started, or the kind or every kind is dropped.
    class Ticket {
    public:
        Ticket() = default;
        bool isCurrent() const
        {
            const std::shared_ptr<const Counters> counters = m_counters.lock();
            return counters && counters->generation == m_generation && counters->latest.value(m_kind) == m_number;
        }

    private:
        friend class ReplyTickets;
        Ticket(std::weak_ptr<const Counters> counters, QString kind, quint64 number, quint64 generation)
            : m_counters(std::move(counters)), m_kind(std::move(kind)), m_number(number), m_generation(generation)
        {
        }

        std::weak_ptr<const Counters> m_counters;
        QString m_kind;
        quint64 m_number = 0;
        quint64 m_generation = 0;
    };

    // A new request of `kind`: every earlier ticket of that kind goes stale.
    Ticket take(const QString &kind)
    {
        const quint64 number = ++m_counters->latest[kind];
        return Ticket(m_counters, kind, number, m_counters->generation);
    }

    // `handler` wrapped so that it runs only while its request is the newest
    // of `kind`; with any arguments (a reply envelope, a picked value).
    template<class Handler> auto latest(const QString &kind, Handler handler)
    {
        return [ticket = take(kind), handler = std::move(handler)](auto &&...args) mutable {
            if (ticket.isCurrent())
                handler(std::forward<decltype(args)>(args)...);
        };
    }

    // The requests of `kind` on their way are no longer wanted (the screen
    // that asked has been left).
    void drop(const QString &kind) { ++m_counters->latest[kind]; }
    // No request on its way is wanted any more.
    void dropAll() { ++m_counters->generation; }

private:
    // Shared with the tickets, which may outlive their owner.
    std::shared_ptr<Counters> m_counters = std::make_shared<Counters>();
};
