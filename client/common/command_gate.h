#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

// One command of a kind on its way at a time. The loading overlay lets clicks
// through, so without this a second "确定" while the first request is still
// out would send the command again (a recharge twice, a booking twice).
//
//   auto handler = commands().once(QStringLiteral("recharge"), [this](std::optional<BaseEntity> reply) {...});
//   if (!handler)
//       return; // the last recharge is still on its way
//   NetworkTool::instance().post(path, body, this, std::move(*handler));
//
// The kind is free again as soon as the answer (or the failure) arrives,
// before the handler runs, so a refused or unanswered command can be sent
// again; and also when the request is dropped without its handler running
// (its context closed), since the pass goes with the handler.
class CommandGate {
    struct State {
        // The kinds on their way, each with the number of its pass.
        QHash<QString, quint64> busy;
        quint64 lastPass = 0;
    };

    // Held by the wrapped handler; frees its kind when it runs or goes away.
    class Pass {
    public:
        Pass(std::weak_ptr<State> state, QString kind, quint64 number)
            : m_state(std::move(state)), m_kind(std::move(kind)), m_number(number)
        {
        }
        Pass(const Pass &) = delete;
        Pass &operator=(const Pass &) = delete;
        ~Pass() { release(); }
        void release()
        {
            // Only its own mark: after clear() a newer command of the kind may
            // hold it.
            if (const std::shared_ptr<State> state = m_state.lock(); state && state->busy.value(m_kind) == m_number)
                state->busy.remove(m_kind);
            m_state.reset();
        }

    private:
        std::weak_ptr<State> m_state;
        QString m_kind;
        quint64 m_number;
    };

public:
    template<class Handler> class Command {
    public:
        Command(std::shared_ptr<Pass> pass, Handler handler)
            : m_pass(std::move(pass)), m_handler(std::move(handler)) { }
        template<class... Args> void operator()(Args &&...args)
        {
            m_pass->release();
            m_handler(std::forward<Args>(args)...);
        }

    private:
        std::shared_ptr<Pass> m_pass;
        Handler m_handler;
    };

    bool isBusy(const QString &kind) const { return m_state->busy.contains(kind); }

    // `handler` wrapped for a command of `kind`, or nothing while a command of
    // that kind is still on its way.
    template<class Handler> std::optional<Command<Handler>> once(const QString &kind, Handler handler)
    {
        if (isBusy(kind))
            return std::nullopt;
        const quint64 number = ++m_state->lastPass;
        m_state->busy.insert(kind, number);
        return Command<Handler>(std::make_shared<Pass>(m_state, kind, number), std::move(handler));
    }

    // Sign-out: nothing of the old account is on its way any more.
    void clear() { m_state->busy.clear(); }

private:
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
