#pragma once

#include "tools/storage_utils.h"

#include <QJsonValue>
#include <QString>

// One key of the preferences store and the kind of value kept under it. Every
// key the program reads or writes is declared once, below; code never spells
// a key itself.
//
//   StorageKeys::orgName.set(name);
//   const bool signedIn = StorageKeys::loginStatus.value();
template<class T> class StorageKey {
public:
    explicit constexpr StorageKey(const char *name) : m_name(name) { }

    QString name() const { return QString::fromLatin1(m_name); }

    // The decoded value as stored; "" when nothing is (StorageUtils::getData).
    QJsonValue data() const { return StorageUtils::getData(name()); }

    // The stored value read as a T; see the specialisations.
    T value() const;

    void set(const T &value) const { StorageUtils::setData(name(), QJsonValue(value)); }
    // Stores a value that may be nothing (JSON null), as the sign-in does with
    // a field the service left out.
    void setData(const QJsonValue &value) const { StorageUtils::setData(name(), value); }
    void remove() const { StorageUtils::removeData(name()); }

private:
    const char *m_name;
};

// A text as it is, a number in its text form, anything else (nothing stored
// included) as "": the sign-in stores the service's values as they came.
template<> inline QString StorageKey<QString>::value() const
{
    const QJsonValue stored = data();
    if (stored.isString())
        return stored.toString();
    if (stored.isDouble())
        return QString::number(stored.toDouble(), 'g', 17);
    return QString();
}

// True only when the boolean true is stored.
template<> inline bool StorageKey<bool>::value() const
{
    const QJsonValue stored = data();
    return stored.isBool() && stored.toBool();
}

namespace StorageKeys {

// Whether a user is signed in: true at every sign-in, false at a sign-out.
inline constexpr StorageKey<bool> loginStatus {"login_status"};
// The access token sent with every request (a secret: credential store).
inline constexpr StorageKey<QString> token {"token"};
// The signed-in employee's modules, "1" to "6" joined by ",".
inline constexpr StorageKey<QString> roleId {"role_id"};
inline constexpr StorageKey<QString> employeeId {"employee_id"};
inline constexpr StorageKey<QString> orgId {"org_id"};
inline constexpr StorageKey<QString> orgName {"org_name"};
// The name of an application image, or "".
inline constexpr StorageKey<QString> userIcon {"user_icon"};
inline constexpr StorageKey<QString> userMobile {"user_mobile"};
inline constexpr StorageKey<QString> userName {"user_name"};
// The account name typed at the last sign-in.
inline constexpr StorageKey<QString> account {"account"};
// "记住密码" was ticked at the last sign-in.
inline constexpr StorageKey<bool> rememberPwd {"rememberPwd"};
// The remembered password (a secret: credential store, never the file).
inline constexpr StorageKey<QString> password {"password"};

} // namespace StorageKeys
