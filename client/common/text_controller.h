#pragma once

#include "common/account_input.h"

#include <QString>

// The text of one input box, owned by a page controller so that the text
// outlives the widgets that show it. Text set here by the program is taken
// as it is: the box's input filters only judge what the user types.
class TextController : public AccountInput {
    Q_OBJECT
public:
    explicit TextController(QObject *parent = nullptr) : AccountInput(parent) { }
    explicit TextController(const QString &text, QObject *parent = nullptr)
        : AccountInput(parent), m_text(text), m_initial(text)
    {
    }

    const QString &text() const { return m_text; }
    void setText(const QString &text)
    {
        if (text == m_text)
            return;
        m_text = text;
        Q_EMIT textChanged(m_text);
    }
    void clear() { setText(QString()); }

    void resetForNextAccount() override { setText(m_initial); }

Q_SIGNALS:
    void textChanged(const QString &text);

private:
    QString m_text;
    QString m_initial;
};
