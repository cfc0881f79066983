#pragma once

#include <QList>
#include <QSignalSpy>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

// Watches named signals of one object, to tell which of them an action sent.
// Tests of controllers with a signal per panel use it to check that an answer
// tells the panels it changes, and only those.
class SignalRecord {
public:
    template<class Object, class Signal> void watch(const Object *object, const QString &name, Signal signal)
    {
        m_spies.emplace_back(name, std::make_unique<QSignalSpy>(object, signal));
    }

    // The names of the signals sent since watching began, in the order they
    // were watched.
    QStringList fired() const
    {
        QStringList names;
        for (const auto &[name, spy] : m_spies) {
            if (spy->count() > 0)
                names.append(name);
        }
        return names;
    }
    // The first signal sent more than once, or "" when none was.
    QString sentTwice() const
    {
        for (const auto &[name, spy] : m_spies) {
            if (spy->count() > 1)
                return name;
        }
        return QString();
    }

private:
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> m_spies;
};
