#pragma once

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QPainter;

// One round choice of a RadioGroup: a circle, filled in the kit's blue while
// chosen, and its label.
class RadioChoice : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kCircle = 14;
    static constexpr int kGap = 6;

    explicit RadioChoice(const QString &label, QWidget *parent = nullptr);

    // What a choice with `label` asks for, and its look in `rect` (the
    // circle at the left, vertically centred, then the label): shared with
    // the radio marks the kit's tables paint in their cells.
    static QSize sizeFor(const QString &label);
    static void paint(QPainter *painter, const QRect &rect, const QString &label, bool chosen, bool inert = false);

    void setChosen(bool chosen);
    // An inert choice shows where the group stands and takes no input.
    void setInert(bool inert);
    bool isInert() const { return m_inert; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override { }

private:
    bool m_chosen = false;
    bool m_inert = false;
};

// A row of radio buttons over the owner's value (男/女, 是/否, the card
// kinds): a click on a choice, or Space or Enter on it, hands its value to
// `onChange`, and the row shows whatever the owner passes back in (setValue),
// so it keeps nothing of its own. An inert row (`interactive` false) shows
// the value and takes neither clicks nor the keyboard's focus.
class RadioGroup : public QWidget {
    Q_OBJECT
public:
    struct Option {
        QString label;
        int value;
    };
    struct Params {
        QList<Option> options {};
        int value = 0;
        std::function<void(int value)> onChange {};
        bool interactive = true;
        int spacing = 30;
    };

    explicit RadioGroup(Params params, QWidget *parent = nullptr);

    int value() const { return m_params.value; }
    void setValue(int value);
    bool isInteractive() const { return m_params.interactive; }
    // The choice at `position` (object name "radio<value>").
    RadioChoice *choice(int position) const { return m_choices.value(position); }
    int count() const { return int(m_choices.size()); }

private:
    void refresh();

    Params m_params;
    QList<RadioChoice *> m_choices;
};
