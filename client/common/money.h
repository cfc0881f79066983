#pragma once

#include <QString>
#include <QStringView>

#include <compare>
#include <optional>

class JsonView;

// An amount of money, kept as a whole number of cents so that sums are exact;
// texts are made only where an amount is shown.
class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromCents(qint64 cents) { return Money(cents); }

    // A decimal text ("12.5", "-3", "1e2") rounded half away from nought to
    // the cent; nothing when it is no number or lies beyond what cents count.
    static std::optional<Money> parse(QStringView text);
    // A JSON number or a text that holds one; nothing for anything else.
    static std::optional<Money> fromJson(const JsonView &value);

    constexpr qint64 cents() const { return m_cents; }
    // With two decimals ("12.50", "-0.05"), or with one ("12.5") or none.
    QString toString(int decimals = 2) const;

    constexpr Money operator+(Money other) const { return Money(m_cents + other.m_cents); }
    constexpr Money operator-(Money other) const { return Money(m_cents - other.m_cents); }
    Money &operator+=(Money other)
    {
        m_cents += other.m_cents;
        return *this;
    }
    constexpr auto operator<=>(const Money &) const = default;

private:
    constexpr explicit Money(qint64 cents) : m_cents(cents) { }

    qint64 m_cents = 0;
};
