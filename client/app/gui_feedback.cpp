/*
 * Hands each call on to the window's kit: a toast with no parent, the layer holding the dialog
 * (nothing when none does), and the router.
 */
#include "app/gui_feedback.h"

#include "router/router.h"
#include "widget/dialog_utils.h"
#include "widget/toast_utils.h"

void GuiFeedback::toast(ToastKind kind, const QString &message)
{
    ToastUtils::show(kind, nullptr, message);
}

void GuiFeedback::closeDialog(const QObject *dialog)
{
    if (DialogLayer *layer = DialogLayer::holding(dialog))
        layer->dismiss();
}

void GuiFeedback::go(const QString &route)
{
    Router::instance().go(route);
}
