#pragma once

#include <QObject>

// A scroll position of the grid that views move and follow: the header row
// and the body share one across, the ground column and the body one down.
class ScrollOffset : public QObject {
    Q_OBJECT
public:
    int offset() const { return m_offset; }
    // Jumps, without animation; nothing when already there.
    void jumpTo(int offset)
    {
        if (offset == m_offset)
            return;
        m_offset = offset;
        Q_EMIT moved(offset);
    }

Q_SIGNALS:
    void moved(int offset);

private:
    int m_offset = 0;
};
