#pragma once

#include <QObject>
#include <QString>

// The text of one input box, owned by a page controller so that the text
// outlives the widgets that show it. Text set here by the program is taken
// as it is: the box's input filters only judge what the user types.
class TextController : public QObject {
    Q_OBJECT
public:
    explicit TextController(QObject *parent = nullptr) : QObject(parent) { }
    explicit TextController(const QString &text, QObject *parent = nullptr) : QObject(parent), m_text(text) { }

    const QString &text() const { return m_text; }
    void setText(const QString &text)
    {
        if (text == m_text)
            return;
        m_text = text;
        Q_EMIT textChanged(m_text);
    }
    void clear() { setText(QString()); }

Q_SIGNALS:
    void textChanged(const QString &text);

private:
    QString m_text;
};
