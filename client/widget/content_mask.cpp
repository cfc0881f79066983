#include "widget/content_mask.h"

#include <QEvent>
#include <QMouseEvent>

ContentMask::ContentMask(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("contentMask"));
    setAttribute(Qt::WA_NoSystemBackground);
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
        raise();
    }
}

bool ContentMask::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void ContentMask::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    setOpen(false);
    if (m_params.writeOpen)
        m_params.writeOpen(false);
    if (m_params.onTap)
        m_params.onTap();
}
