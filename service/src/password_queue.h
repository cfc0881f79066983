#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <algorithm>

namespace booking {

// The password checks and hashes handed to the workers and not yet answered.
// Each costs tens of milliseconds and megabytes, so what waits for them is
// bounded, a few per worker: work that finds no room is refused at once
// rather than queued behind a flood it would wait out for minutes.
//
// The room is shared out so that no flood from one side takes it all. Work
// belongs to a group: an organisation (a sign-in of one of its employees, a
// password reset of one, a password its staff give), the sign-ins of names
// that match nobody, or the registrations of new organisations. A group takes
// a place only while it holds fewer than half of the places and fewer than
// are still free, so one group alone holds half at most, and however many
// groups flood at once, a group that holds nothing finds a place as long as
// any is free. A holder (an employee signing in, an address registering or
// resetting) has one piece of work in at a time: a flood of one account's
// right password holds one place, not the queue.
class PasswordQueue {
public:
    // The groups of work for no organisation; organisations' ids are above 0.
    static constexpr qint64 kNamesOfNobody = 0;
    static constexpr qint64 kNewOrganisations = -1;

    // Whose work it is.
    struct Ticket {
        qint64 group = kNamesOfNobody;
        // "" for work that may be in more than once (a password staff give).
        QString holder;
    };

    int capacity() const { return m_capacity; }
    void setCapacity(int capacity) { m_capacity = std::max(capacity, 2); }
    int size() const { return m_size; }

    bool hasRoom(const Ticket &ticket) const
    {
        const int held = m_held.value(ticket.group);
        return m_size < m_capacity && held < m_capacity / 2 && held < m_capacity - m_size
            && (ticket.holder.isEmpty() || !m_holders.contains(ticket.holder));
    }
    void take(const Ticket &ticket)
    {
        ++m_size;
        ++m_held[ticket.group];
        if (!ticket.holder.isEmpty())
            m_holders.insert(ticket.holder);
    }
    void giveBack(const Ticket &ticket)
    {
        m_size = std::max(m_size - 1, 0);
        const auto held = m_held.find(ticket.group);
        if (held != m_held.end() && --*held <= 0)
            m_held.erase(held);
        m_holders.remove(ticket.holder);
    }
    // The workers' queue was emptied (the service stopped).
    void clear()
    {
        m_size = 0;
        m_held.clear();
        m_holders.clear();
    }

private:
    int m_capacity = 8;
    int m_size = 0;
    QHash<qint64, int> m_held;
    QSet<QString> m_holders;
};

} // namespace booking
