#pragma once

#include "widget/kit_focus.h"

#include <QAbstractButton>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class CommonButton;
class QLabel;
class QPushButton;

// One modal dialog: a layer that covers the window (clicks outside the card
// do nothing) with the card centred on it. Closing hides it, emits
// `finished` and deletes it later, together with its content; so a
// request started from a dialog passes the dialog (or its content widget)
// as the NetworkTool context, and a reply that arrives after the dialog was
// closed is dropped instead of touching it:
//
//   auto *dialog = AlertDialogUtil::showPopView(form, this, 396, 800, {}, [form] {
//       NetworkTool::instance().post(path, data, form, [](auto reply) { ... });
//   });
//
// Modal for the keyboard too: it opens with the focus on its first control
// (of its content, else its primary button; a destructive question's
// "取消"), Tab goes round the dialog's own
// controls, Esc closes it as its close icon does, Enter presses its primary
// footer button ("确定", or the one a caller's footer names) unless the focus
// is in a multi-line field or on another button, and on closing the focus
// goes back to where it was.
//
// To a screen reader a dialog around a form is a dialog named by its title;
// a question (AlertDialogUtil::show) is an alert named by its title whose
// description is the question, so that both are said as the focus enters.
//
// Object names for tests: layer "dialogLayer", card "dialogCard", title
// "dialogTitle", close icon "dialogClose", body "dialogBody", message
// "dialogMessage", buttons "dialogCancel" and "dialogConfirm".
class DialogLayer : public QWidget {
    Q_OBJECT
public:
    DialogLayer(const QString &title, QWidget *body, int width, int height, std::function<void()> onCancel,
        std::function<void()> onConfirm, QWidget *subWidget, bool hasSubWidget);

    QWidget *card() const { return m_card; }
    QWidget *body() const { return m_body; }
    bool isClosed() const { return m_closed; }

    // The open dialog that `object` is or lies in (its content, a button of
    // it), or null.
    static DialogLayer *holding(const QObject *object);

    // The footer button that Enter presses: "确定" of the standard footer;
    // a caller's own footer names its main button here.
    void setPrimaryButton(QAbstractButton *button) { m_primary = button; }
    QAbstractButton *primaryButton() const { return m_primary; }

public Q_SLOTS:
    // Closes without running onCancel (what a command does after success).
    void dismiss();
    // Closes as "取消" and the close icon do: onCancel runs 500 ms later.
    void cancel();

Q_SIGNALS:
    void finished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class AlertDialogUtil;
    void layoutCard();
    void pressPrimary();
    void takeFocus();
    // Puts the dialog over `context`'s window with the focus in it.
    DialogLayer *openOver(QWidget *context);

    QWidget *m_card = nullptr;
    QWidget *m_body = nullptr;
    std::function<void()> m_onCancel;
    std::function<void()> m_onConfirm;
    bool m_closed = false;
    // Where the keyboard was when the dialog opened; it goes back there.
    KitFocus::Opener m_returnFocus;
    QPointer<QAbstractButton> m_primary;
    // "取消" of the standard footer, where a destructive question opens.
    CommonButton *m_cancel = nullptr;
    bool m_opensOnCancel = false;
};

class AlertDialogUtil {
public:
    // What a question's "确定" does. One that deletes, cancels or returns
    // something opens with the focus on "取消", so that an Enter pressed
    // before the question was read keeps what is there; any other opens on
    // "确定".
    enum class Question { Plain, Destructive };

    // The 500 x 190 confirmation: `message` as the body, "取消" and "确定".
    // "确定" runs onConfirm and leaves the dialog open; the action closes it
    // (Feedback::closeDialog with the dialog) when its work succeeds.
    static DialogLayer *show(const QString &message, QWidget *context, std::function<void()> onConfirm,
        const QString &title = QStringLiteral("提示"), Question question = Question::Plain);
    static DialogLayer *show(
        const QString &message, QWidget *context, std::function<void()> onConfirm, Question question)
    {
        return show(message, context, std::move(onConfirm), QStringLiteral("提示"), question);
    }

    // A dialog `width` x `height` around `content`. The bottom area holds
    // `subWidget` when one is given (pass an empty QWidget for none) or else
    // "取消" and "确定". Takes ownership of `content` and `subWidget`.
    static DialogLayer *showPopView(QWidget *content, QWidget *context, int height, int width,
        std::function<void()> onCancel = {}, std::function<void()> onConfirm = {}, QWidget *subWidget = nullptr,
        const QString &title = QStringLiteral("提示"));

    // Closes the topmost dialog over `context`'s window (null: the main
    // window) without running its onCancel. False when none is open. A
    // command closes the dialog it came from instead (DialogLayer::holding):
    // the topmost may be another one by the time its answer arrives.
    static bool closeTopmost(QWidget *context = nullptr);
    static DialogLayer *topmost(QWidget *context = nullptr);
    static int count(QWidget *context = nullptr);
};
