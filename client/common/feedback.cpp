/*
 * Feedback::current answers the installed implementation, or a do-nothing one while none is
 * installed, so callers never check for null.
 */
#include "common/feedback.h"

namespace {

class SilentFeedback final : public Feedback {
public:
    void toast(ToastKind, const QString &) override { }
    void closeDialog(const QObject *) override { }
    void go(const QString &) override { }
};

SilentFeedback silent;
Feedback *installed = nullptr;

} // namespace

Feedback &Feedback::current()
{
    return installed ? *installed : static_cast<Feedback &>(silent);
}

void Feedback::install(Feedback *feedback)
{
    installed = feedback;
}
