#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class LoginController;
class QHBoxLayout;

// The screen of "/login": the background picture, the drag strip with the
// window buttons, and at the right the sign-in or the registration card.
// Object name "loginScreen".
class LoginPage : public QWidget {
    Q_OBJECT
public:
    explicit LoginPage(QWidget *parent = nullptr);

    LoginController *controller() const { return m_controller; }
    // The card shown now ("loginCard" or "registerCard").
    QWidget *card() const { return m_card; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showCard();

    LoginController *m_controller;
    QWidget *m_frame = nullptr;
    QPointer<QWidget> m_card;
    bool m_showsRegister = false;
    QPixmap m_background;
};
