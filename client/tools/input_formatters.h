#pragma once

#include <QRegularExpression>
#include <QString>

// Filters for the number fields, applied to every edit of a text box: given
// the text before and after the edit, they give the text to keep. The caret
// then goes to the end of the kept text (the text box's business).
class DecimalInputFormatter {
public:
    // `pattern` is what the whole new text must match (callers give "^[0-9.]+$");
    // `maxDecimals` how many digits may follow the point.
    DecimalInputFormatter(const QString &pattern, int maxDecimals);

    QString formatEditUpdate(const QString &oldText, const QString &newText) const;

private:
    bool matchesWhole(const QString &text) const;

    QRegularExpression m_pattern;
    bool m_anchoredAtEnd;
    int m_maxDecimals;
};

// Money: two decimals.
class MoneyInputFormatter : public DecimalInputFormatter {
public:
    explicit MoneyInputFormatter(const QString &pattern = QStringLiteral("^[0-9.]+$"))
        : DecimalInputFormatter(pattern, 2)
    {
    }
};

// One decimal (the per-use deduction of hour cards).
class PointNumberInputFormatter : public DecimalInputFormatter {
public:
    explicit PointNumberInputFormatter(const QString &pattern = QStringLiteral("^[0-9.]+$"))
        : DecimalInputFormatter(pattern, 1)
    {
    }
};

// An allow-list filter: only the parts of `text` that match `allowed` are kept
// (with engAndNumReg: the ASCII letters and digits of a paste).
QString filterAllowed(const QString &text, const QRegularExpression &allowed);
