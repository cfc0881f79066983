#pragma once

#include "theme/text_styles.h"
#include "theme/theme_data.h"

#include <QAbstractButton>
#include <QString>

// A tick box and its label (the weekdays, grounds and "全选" of a form,
// "记住密码" at sign-in). Like the kit's switch, the tick is the owner's: a
// click, or Space or Enter, only emits `clicked()`, and the box shows
// whatever the owner passes back with setTicked, so it keeps no state of its
// own. To assistive technology it is a check box, checked while ticked.
class CheckChoice : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kBox = 14;
    static constexpr int kGap = 6;

    // The box's side, the room between box and label, and the label's style.
    struct Look {
        int box = kBox;
        int gap = kGap;
        TextStyle text = TextStyles::caption;
    };

    explicit CheckChoice(const QString &label, bool ticked = false, QWidget *parent = nullptr);
    CheckChoice(const QString &label, bool ticked, const Look &look, QWidget *parent = nullptr);

    const Look &look() const { return m_look; }
    bool isTicked() const { return m_ticked; }
    void setTicked(bool ticked);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override { }

private:
    Look m_look;
    bool m_ticked = false;
};
