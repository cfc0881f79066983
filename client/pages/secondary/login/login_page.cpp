/*
 * Builds the sign-in screen as a margin-free column: a 45-pixel drag strip on top and, below it, a
 * row that pushes the card frame to the right and centres it vertically. The controller comes from
 * the registry through putIfAbsent, and the constructor tells it the screen is shown before any
 * card is built. The page shows the sign-in or registration card, according to the controller, and
 * replaces it only when cardChanged flips isRegister; step changes inside registration are left to
 * the card itself.
 */
#include "pages/secondary/login/login_page.h"

#include "pages/secondary/login/login_content.h"
#include "pages/secondary/login/login_controller.h"
#include "pages/secondary/login/region_picker_dialog.h"
#include "session/controller_registry.h"
#include "theme/kit_theme.h"
#include "widget/kit_focus.h"
#include "widget/kit_painting.h"
#include "widget/window_buttons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

LoginPage::LoginPage(QWidget *parent)
    : QWidget(parent), m_controller(ControllerRegistry::putIfAbsent<LoginController>()),
      m_background(kitImage(QStringLiteral("assets/images/login_bg.png")))
{
    setObjectName(QStringLiteral("loginScreen"));
    // Installs the dialog only when no picker is installed yet, so a picker set up earlier stays
    // in use.
    RegionPickerDialog::ensureInstalled();
    // Every arrival at "/login" builds this screen anew.
    m_controller->signInScreenShown();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new DragStrip(45, KitTheme::none));

    auto *row = new QHBoxLayout;
    // The right margin is 136 less the card's shadow margin, so the card's visible edge, not its
    // shadow, sits 136 pixels from the window edge.
    row->setContentsMargins(0, 0, 136 - AuthCard::kShadowMargin, 0);
    row->addStretch(1);
    auto *frame = new AuthCard;
    frame->setObjectName(QStringLiteral("authCardFrame"));
    m_frame = frame->body();
    row->addWidget(frame, 0, Qt::AlignVCenter);
    column->addLayout(row, 1);

    showCard();
    // A step change also emits cardChanged but leaves isRegister as it was, so only a switch
    // between sign-in and registration rebuilds the card here.
    connect(m_controller, &LoginController::cardChanged, this, [this] {
        if (m_controller->isRegister() != m_showsRegister) {
            showCard();
        }
    });
}

void LoginPage::showCard()
{
    // The old card is hidden and deleted later, not at once, because this can run inside a click
    // handler of one of its own widgets; its focus is held in the window first.
    if (m_card) {
        KitFocus::holdInWindow(m_card);
        m_card->hide();
        m_card->deleteLater();
    }
    m_showsRegister = m_controller->isRegister();
    m_card = m_showsRegister ? buildRegisterContent(m_controller) : buildLoginContent(m_controller);
    m_frame->layout()->addWidget(m_card);
    m_card->show();
}

void LoginPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_background.isNull()) {
        painter.fillRect(rect(), KitTheme::frame);
        return;
    }
    // Scaled to cover the window, centred.
    const QSize scaled = m_background.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    // Example: a 1920x1080 picture in a 1000x800 window scales to 1422x800 and is drawn at x =
    // -211, so both sides are clipped.
    const QRect target(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, m_background);
}
