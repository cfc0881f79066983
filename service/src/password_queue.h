#pragma once

#include <algorithm>

namespace booking {

// The password checks and hashes handed to the workers and not yet answered.
// Each costs tens of milliseconds and megabytes, so what waits for them is
// bounded, a few per worker: work that finds no room is refused at once
// rather than queued behind a flood it would wait out for minutes. Checks of
// names that match nobody may hold only half of the room, so that a flood of
// made-up accounts leaves the staff's own sign-ins a place; those of real
// accounts are kept few by the sign-in throttle.
class PasswordQueue {
public:
    // Whom the work is for: an employee (a sign-in, a new password), or a
    // sign-in of a name that matches nobody, checked against the stand-in hash.
    enum class Kind { Employee, Nobody };

    int capacity() const { return m_capacity; }
    void setCapacity(int capacity) { m_capacity = std::max(capacity, 2); }
    int size() const { return m_size; }

    bool hasRoom(Kind kind) const
    {
        return m_size < m_capacity && (kind == Kind::Employee || m_nobody < m_capacity / 2);
    }
    void take(Kind kind)
    {
        ++m_size;
        if (kind == Kind::Nobody)
            ++m_nobody;
    }
    void giveBack(Kind kind)
    {
        m_size = std::max(m_size - 1, 0);
        if (kind == Kind::Nobody)
            m_nobody = std::max(m_nobody - 1, 0);
    }
    // The workers' queue was emptied (the service stopped).
    void clear() { m_size = m_nobody = 0; }

private:
    int m_capacity = 8;
    int m_size = 0;
    int m_nobody = 0;
};

} // namespace booking
