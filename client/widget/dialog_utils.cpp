#include "widget/dialog_utils.h"

#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_data.h"
#include "widget/close_icon.h"
#include "widget/common_button.h"
#include "widget/kit_accessible.h"
#include "widget/kit_focus.h"
#include "widget/layer_host.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kCancelDelayMs = 500;
constexpr int kHeaderHeight = 58;
constexpr int kBottomHeight = 60;
// The barrier behind a modal dialog (black at 54 %).
const QColor kBarrier = KitTheme::barrier;

class DialogCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(KitTheme::surface);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }
    // Clicks on the card's empty parts stay on the card.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
};

QLabel *buttonLabel(const QString &text, const QColor &color)
{
    auto *label = new QLabel(text);
    label->setFont(TextStyles::bodyBold.font());
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColor(color)));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

CommonButton *standardButton(const QString &objectName, const QString &text, bool primary, std::function<void()> action)
{
    CommonButton::Params params;
    params.width = 80;
    params.height = 30;
    params.radius = 4;
    params.onPressed = std::move(action);
    if (primary) {
        params.backgroundColor = KitTheme::blue;
        params.showBorder = false;
        params.child = buttonLabel(text, KitTheme::textOnFill);
        params.foregroundColor = KitTheme::textOnFill;
    } else {
        params.backgroundColor = KitTheme::surface;
        params.showBorder = true;
        params.borderSide = BorderSide {KitTheme::cancelBorder, 1};
        params.child = buttonLabel(text, KitTheme::text);
        params.foregroundColor = KitTheme::text;
    }
    auto *button = new CommonButton(std::move(params));
    button->setObjectName(objectName);
    return button;
}

} // namespace

DialogLayer::DialogLayer(const QString &title, QWidget *body, int width, int height, std::function<void()> onCancel,
    std::function<void()> onConfirm, QWidget *subWidget, bool hasSubWidget)
    : m_onCancel(std::move(onCancel)), m_onConfirm(std::move(onConfirm))
{
    setObjectName(QStringLiteral("dialogLayer"));
    setAttribute(Qt::WA_NoSystemBackground);
    // Takes the keyboard from the screen beneath while it is open (it is
    // given the focus on showing), but not from its own text fields: a click
    // on a button or on the card leaves the caret where it was, as on any
    // other screen.
    setFocusPolicy(Qt::TabFocus);
    KitFocus::makeScope(this, KitFocus::Scope::Layer);
    KitAccessible::describe(this, QAccessible::Dialog);
    setAccessibleName(title);

    m_card = new DialogCard(this);
    m_card->setObjectName(QStringLiteral("dialogCard"));
    m_card->setFixedSize(width, height);

    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(20, 0, 20, 0);
    column->setSpacing(0);

    auto *header = new QWidget(m_card);
    header->setFixedHeight(kHeaderHeight);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    auto *titleLabel = new QLabel(title, header);
    titleLabel->setObjectName(QStringLiteral("dialogTitle"));
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setFont(TextStyles::title.font());
    titleLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColor(KitTheme::text)));
    headerRow->addWidget(titleLabel, 1);
    auto *close = new CloseIcon(header);
    close->setObjectName(QStringLiteral("dialogClose"));
    connect(close, &QAbstractButton::clicked, this, &DialogLayer::cancel);
    headerRow->addWidget(close);
    column->addWidget(header);

    auto *rule = new QWidget(m_card);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background-color: %1;").arg(cssColor(KitTheme::lineSoft)));
    rule->setAttribute(Qt::WA_StyledBackground);
    column->addWidget(rule);

    m_body = new QWidget(m_card);
    m_body->setObjectName(QStringLiteral("dialogBody"));
    auto *bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(20, 20, 20, 0);
    bodyLayout->setSpacing(0);
    if (body)
        bodyLayout->addWidget(body);
    column->addWidget(m_body, 1);

    column->addSpacing(10);

    auto *bottom = new QWidget(m_card);
    bottom->setObjectName(QStringLiteral("dialogBottom"));
    bottom->setFixedHeight(kBottomHeight);
    auto *bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(0, 0, 0, 0);
    bottomRow->setSpacing(10);
    bottomRow->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    if (hasSubWidget) {
        if (subWidget)
            bottomRow->addWidget(subWidget, 0, Qt::AlignHCenter | Qt::AlignTop);
    } else {
        m_cancel = standardButton(QStringLiteral("dialogCancel"), QStringLiteral("取消"), false, [this] { cancel(); });
        bottomRow->addWidget(m_cancel);
        CommonButton *confirm = standardButton(QStringLiteral("dialogConfirm"), QStringLiteral("确定"), true, [this] {
            // The action closes the dialog itself once its work succeeded.
            if (m_onConfirm && !m_closed)
                m_onConfirm();
        });
        bottomRow->addWidget(confirm);
        m_primary = confirm;
    }
    column->addWidget(bottom);
    // Tab goes through the dialog's content and buttons before its close icon.
    KitFocus::placeLast(close);
}

DialogLayer *DialogLayer::holding(const QObject *object)
{
    for (const QObject *at = object; at; at = at->parent()) {
        if (auto *dialog = qobject_cast<const DialogLayer *>(at))
            return dialog->m_closed ? nullptr : const_cast<DialogLayer *>(dialog);
    }
    return nullptr;
}

void DialogLayer::dismiss()
{
    if (m_closed)
        return;
    m_closed = true;
    // Before hiding: left to itself, Qt would pass the focus on as if by Tab
    // and a text field would come back with its whole text selected.
    m_returnFocus.giveBack(this);
    hide();
    if (LayerHost *host = LayerHost::of(this))
        host->restack();
    Q_EMIT finished();
    deleteLater();
}

void DialogLayer::cancel()
{
    if (m_closed)
        return;
    std::function<void()> onCancel = m_onCancel;
    dismiss();
    if (onCancel)
        QTimer::singleShot(kCancelDelayMs, qApp, onCancel);
}

void DialogLayer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kBarrier);
}

void DialogLayer::resizeEvent(QResizeEvent *)
{
    layoutCard();
}

void DialogLayer::mousePressEvent(QMouseEvent *event)
{
    // Modal: a click beside the card neither closes it nor reaches the screen.
    event->accept();
}

void DialogLayer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter && plain && !event->isAutoRepeat())
        pressPrimary();
    // Keys that no control of the dialog took stop here rather than reaching
    // the screen beneath.
    event->accept();
}

void DialogLayer::pressPrimary()
{
    if (m_closed || !m_primary || !m_primary->isVisible() || !m_primary->isEnabled())
        return;
    // Enter makes a line in a multi-line field, and works the button that has
    // the focus; those that take the key never pass it on to here, but a
    // plain Qt button does.
    const QWidget *focus = QApplication::focusWidget();
    if (qobject_cast<const QPlainTextEdit *>(focus) || qobject_cast<const QTextEdit *>(focus))
        return;
    if (const auto *button = qobject_cast<const QAbstractButton *>(focus); button && button != m_primary)
        return;
    m_primary->click();
}

bool DialogLayer::focusNextPrevChild(bool next)
{
    // Tab never leaves a modal dialog for the screen beneath it.
    return KitFocus::moveWithin(this, next) || QWidget::focusNextPrevChild(next);
}

void DialogLayer::takeFocus()
{
    // A destructive question: on "取消", where Enter keeps what is there.
    if (m_opensOnCancel && m_cancel && m_cancel->isVisible() && m_cancel->isEnabled()) {
        m_cancel->setFocus(Qt::OtherFocusReason);
        return;
    }
    // As a dialog of Qt's gives it: to the first control of the content,
    // else to the button that Enter presses; a text field without its text
    // selected, so the first keystroke adds to it.
    if (KitFocus::enter(m_body))
        return;
    if (m_primary && m_primary->isVisible() && m_primary->isEnabled()) {
        m_primary->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!KitFocus::enter(m_card))
        setFocus(Qt::OtherFocusReason);
}

void DialogLayer::layoutCard()
{
    m_card->move((width() - m_card->width()) / 2, (height() - m_card->height()) / 2);
}

DialogLayer *AlertDialogUtil::show(
    const QString &message, QWidget *context, std::function<void()> onConfirm, const QString &title, Question question)
{
    auto *label = new QLabel(message);
    label->setObjectName(QStringLiteral("dialogMessage"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(TextStyles::bodyMedium.font());
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColor(KitTheme::text)));
    auto *dialog = new DialogLayer(title, label, 500, 190, {}, std::move(onConfirm), nullptr, false);
    // A reader says an alert's name and description as the focus enters it:
    // the title, then the question, before the button the focus is on.
    KitAccessible::describe(dialog, QAccessible::AlertMessage);
    dialog->setAccessibleDescription(message);
    dialog->m_opensOnCancel = question == Question::Destructive;
    return dialog->openOver(context);
}

DialogLayer *AlertDialogUtil::showPopView(QWidget *content, QWidget *context, int height, int width,
    std::function<void()> onCancel, std::function<void()> onConfirm, QWidget *subWidget, const QString &title)
{
    auto *dialog = new DialogLayer(
        title, content, width, height, std::move(onCancel), std::move(onConfirm), subWidget, subWidget != nullptr);
    return dialog->openOver(context);
}

DialogLayer *DialogLayer::openOver(QWidget *context)
{
    LayerHost *host = LayerHost::of(context);
    if (!host) {
        // Nowhere to show it: close it as if dismissed so callers never wait on it.
        deleteLater();
        return this;
    }
    m_returnFocus = KitFocus::Opener(KitFocus::focused(host->window()));
    host->push(this, LayerHost::Band::Dialog);
    takeFocus();
    return this;
}

DialogLayer *AlertDialogUtil::topmost(QWidget *context)
{
    LayerHost *host = LayerHost::of(context);
    if (!host)
        return nullptr;
    const QList<QWidget *> dialogs = host->layers(LayerHost::Band::Dialog);
    for (auto it = dialogs.crbegin(); it != dialogs.crend(); ++it) {
        if (auto *dialog = qobject_cast<DialogLayer *>(*it); dialog && !dialog->isClosed())
            return dialog;
    }
    return nullptr;
}

bool AlertDialogUtil::closeTopmost(QWidget *context)
{
    DialogLayer *dialog = topmost(context);
    if (!dialog)
        return false;
    dialog->dismiss();
    return true;
}

int AlertDialogUtil::count(QWidget *context)
{
    LayerHost *host = LayerHost::of(context);
    if (!host)
        return 0;
    int open = 0;
    for (QWidget *layer : host->layers(LayerHost::Band::Dialog)) {
        if (auto *dialog = qobject_cast<DialogLayer *>(layer); dialog && !dialog->isClosed())
            ++open;
    }
    return open;
}
