/*
 * Covers its parent widget, following the parent's resizes through an event filter. Once shown, it
 * also watches its top-level window for Esc. setOpen keeps visibility in step with the flag and
 * raises the mask above its siblings. A click and a plain Esc both go through closeAsTapped, which
 * hides the mask, reports false to the owner and then runs onTap.
 */
#include "widget/content_mask.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

ContentMask::ContentMask(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("contentMask"));
    setAttribute(Qt::WA_NoSystemBackground);
    // The parent is dereferenced here and in setOpen, so the mask must be given a parent.
    parent->installEventFilter(this);
    setGeometry(parent->rect());
    setOpen(m_params.open);
}

void ContentMask::setOpen(bool open)
{
    m_params.open = open;
    setVisible(open);
    if (open) {
        setGeometry(parentWidget()->rect());
        // Raising puts the mask above siblings that were added after it.
        raise();
    }
}

bool ContentMask::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The window filter stays installed while the mask is closed, so the key is handled only while
    // it is open and visible.
    if (watched == m_window && event->type() == QEvent::KeyPress && m_params.open && isVisible()) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only the keypad modifier is ignored, so Shift+Esc or Ctrl+Esc passes on unhandled.
        if (key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            key->accept();
            closeAsTapped();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ContentMask::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    closeAsTapped();
}

void ContentMask::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A key no control takes goes on to the window, where Esc is heard. The
    // page may have been put into its window after it was built.
    if (m_window != window()) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window();
        m_window->installEventFilter(this);
    }
}

void ContentMask::closeAsTapped()
{
    // The mask hides first, then writes the flag back, then runs onTap.
    setOpen(false);
    if (m_params.writeOpen)
        m_params.writeOpen(false);
    if (m_params.onTap)
        m_params.onTap();
}
