#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

namespace booking {

// The codes mailed to e-mail addresses, each valid for ten minutes and for one
// use. A new code for an address replaces the one before.
class VerificationCodes {
public:
    static constexpr qint64 kValiditySeconds = 10 * 60;

    void remember(const QString &email, const QString &code, const QDateTime &sentAt);
    // True when `code` is the live code of `email`; the code is then spent.
    bool consume(const QString &email, const QString &code, const QDateTime &now);
    // The last code mailed to `email` (spent or not), for tests.
    QString lastCode(const QString &email) const;

    // Six characters from the letters and digits that cannot be mistaken for
    // one another, drawn from the system's secure random source.
    static QString generate();

private:
    struct Entry {
        QString code;
        QDateTime sentAt;
        bool spent = false;
    };
    static QString normalise(const QString &email) { return email.trimmed().toLower(); }

    QHash<QString, Entry> m_entries;
};

} // namespace booking
