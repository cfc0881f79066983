#pragma once

#include <QWidget>

class LoginController;

// The white 450 x 630 card of the sign-in screen with its drop shadow; the
// shadow needs kShadowMargin pixels around the card.
class AuthCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 450;
    static constexpr int kHeight = 630;
    static constexpr int kShadowMargin = 8;

    explicit AuthCard(QWidget *parent = nullptr);
    // The card's own area, without the shadow margin.
    QWidget *body() const { return m_body; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_body;
};

// The sign-in card (object name "loginCard").
QWidget *buildLoginContent(LoginController *controller);
// The registration card at the step the controller shows (object name
// "registerCard"); it rebuilds itself when the step changes.
QWidget *buildRegisterContent(LoginController *controller);
