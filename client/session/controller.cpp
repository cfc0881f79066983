/*
 * Shared Controller helpers for posted commands and account switches. sendCommand posts a form
 * through NetworkTool and, once accepted accepts the reply, closes the sending dialog, shows the
 * reply's message as success and runs done. forgetAccount drops pending replies and commands and
 * resets each direct AccountInput child and each registered account value.
 */
#include "session/controller_registry.h"

#include "api/base_entity.h"
#include "api/network_tool.h"
#include "common/account_input.h"

void Controller::sendCommand(
    const QString &kind, const QString &path, const FormData &body, CommandDialog sender, std::function<void()> done)
{
    auto handler = command(kind, [sender = std::move(sender), done = std::move(done)](std::optional<BaseEntity> reply) {
        if (!accepted(reply))
            return;
        sender.close();
        Feedback::success(reply->message());
        if (done)
            done();
    });
    // When command yields no handler, nothing is posted.
    if (!handler)
        return;
    NetworkTool::instance().post(path, body, this, std::move(*handler));
}

bool Controller::accepted(const std::optional<BaseEntity> &reply)
{
    // An absent reply is refused silently; an unsuccessful one shows its message as an error.
    if (!reply)
        return false;
    if (!reply->isSuccess()) {
        Feedback::error(reply->message());
        return false;
    }
    return true;
}

void Controller::forgetAccount()
{
    m_replies.dropAll();
    m_commands.clear();
    for (AccountInput *input : findChildren<AccountInput *>(Qt::FindDirectChildrenOnly))
        input->resetForNextAccount();
    for (const std::function<void()> &reset : m_accountValues)
        reset();
    m_replies.dropAll();
}
