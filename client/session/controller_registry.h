#pragma once

#include "api/form_data.h"
#include "common/command_gate.h"
#include "common/feedback.h"
#include "common/reply_tickets.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

struct BaseEntity;

// A page's controller: owns the page's state and signals every change of it.
//
// State that belongs to the signed-in account (ids, lists, selections, form
// inputs, filters, pages) lives and dies with that account. A controller
// stays registered for the whole run; at every sign-out the answers still on
// their way are dropped, every input it owns (an AccountInput child: text
// boxes, page bars) goes back to how it was made, and the value it keeps the
// rest in (given once to keepForAccount) is replaced with a fresh one. Only
// when every registered controller has done so does each say
// accountStateCleared, so a view that refreshes then reads nothing of the
// account anywhere, whichever controller it asks.
class Controller : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether the controller's section is part of the shell of the account
    // signed in now (ControllerRegistry::setShownSections). A section that is
    // not shown loads nothing in answer to what others change.
    bool isSectionShown() const;

Q_SIGNALS:
    // The account signed out and no controller holds anything of it any more.
    // The one signal of a sign-out: a view that showed any of the state
    // refreshes all it shows, as when it was built (and loads nothing).
    void accountStateCleared();

protected:
    // Runs once, when the controller is first put into the registry.
    virtual void onInit() { }

    // `state` holds what the controller keeps of the signed-in account: at
    // every sign-out, after the inputs, it is replaced with a fresh T. Given
    // once, from the constructor, for a value that lives as long as the
    // controller (its own m_state, or that of a part it owns).
    template<class T> void keepForAccount(T &state)
    {
        m_accountValues.push_back([&state] { state = T(); });
    }
    // The reply handler of a load of `kind`, run only while no newer load of
    // that kind was started (see ReplyTickets).
    template<class Handler> auto latest(const QString &kind, Handler handler)
    {
        return m_replies.latest(kind, std::move(handler));
    }
    ReplyTickets &replies() { return m_replies; }
    // Commands (posts from a dialog or drawer) sent at most once at a time
    // per kind (see CommandGate).
    CommandGate &commands() { return m_commands; }
    const CommandGate &commands() const { return m_commands; }

    // The reply handler of a command of `kind` (a post from a dialog or a
    // drawer), or nothing while one of that kind is on its way (CommandGate);
    // its reply is dropped, like a load's, once the user has signed out.
    template<class Handler>
    auto command(const QString &kind, Handler handler)
        -> std::optional<CommandGate::Command<decltype(latest(kind, std::move(handler)))>>
    {
        // Checked before a ticket is taken: a refused second click must not
        // make the first click's reply stale.
        if (m_commands.isBusy(kind))
            return std::nullopt;
        return m_commands.once(kind, latest(kind, std::move(handler)));
    }

    // Posts a command of `kind` to `path`, once while it is on its way. On the
    // service's yes (code 200) it closes `sender`, the dialog it was sent from,
    // shows the service's text as a success and runs `done`; a refusal is
    // shown as an error and leaves the dialog; no answer shows nothing.
    void sendCommand(const QString &kind, const QString &path, const FormData &body, CommandDialog sender = {},
        std::function<void()> done = {});

    // Gives `field` the value; whether it changed (and so is to be told).
    template<class T> static bool change(T &field, const T &value)
    {
        if (field == value)
            return false;
        field = value;
        return true;
    }

    // Whether the service took a command. Its refusal is shown as an error;
    // an exchange that failed shows nothing (the network layer has said so).
    static bool accepted(const std::optional<BaseEntity> &reply);

private:
    // The sign-out, in this order: answers dropped, inputs reset, the kept
    // values replaced, then whatever the resets sent on its way dropped as
    // well. Tells nobody: the registry does, once every controller is clear.
    void forgetAccount();

    ReplyTickets m_replies;
    CommandGate m_commands;
    std::vector<std::function<void()>> m_accountValues;

    friend class ControllerRegistry;
};

// The process-wide registry of controllers, put and found by type. The first
// controller put of a type stays for the rest of the run; a later put of the
// same type keeps the first and drops the new one.
class ControllerRegistry {
public:
    // Registers `controller` unless one of its type is there; answers the one
    // that is registered afterwards.
    template<class T> static T *put(std::unique_ptr<T> controller)
    {
        const std::type_index type(typeid(T));
        auto &entries = map();
        if (auto it = entries.find(type); it != entries.end()) {
            return static_cast<T *>(it->second.get());
        }
        T *raw = controller.get();
        entries.emplace(type, std::move(controller));
        static_cast<Controller *>(raw)->onInit();
        return raw;
    }

    // Constructs a T only when none is registered yet.
    template<class T, class... Args> static T *putIfAbsent(Args &&...args)
    {
        if (T *existing = find<T>()) {
            return existing;
        }
        return put(std::make_unique<T>(std::forward<Args>(args)...));
    }

    // The registered controller of type T, or nullptr.
    template<class T> static T *find()
    {
        auto &entries = map();
        auto it = entries.find(std::type_index(typeid(T)));
        return it == entries.end() ? nullptr : static_cast<T *>(it->second.get());
    }

    // The sign-out: every registered controller drops the answers on their way
    // and forgets what it held for the account (Controller::forgetAccount);
    // then each says accountStateCleared. The controllers themselves stay
    // registered.
    static void clearAccountState()
    {
        std::vector<Controller *> controllers;
        for (auto &entry : map())
            controllers.push_back(entry.second.get());
        shownSections().clear();
        for (Controller *controller : controllers)
            controller->forgetAccount();
        for (Controller *controller : controllers)
            Q_EMIT controller->accountStateCleared();
    }

    // The controller types of the sections the shell shows now; the shell
    // says so each time it builds its sections, a sign-out forgets them.
    static void setShownSections(std::unordered_set<std::type_index> types) { shownSections() = std::move(types); }
    static bool isShown(std::type_index type) { return shownSections().contains(type); }

    // Tests only: forgets (and deletes) every controller.
    static void resetForTesting()
    {
        map().clear();
        shownSections().clear();
    }

private:
    static std::unordered_set<std::type_index> &shownSections()
    {
        static std::unordered_set<std::type_index> types;
        return types;
    }

    static std::unordered_map<std::type_index, std::unique_ptr<Controller>> &map()
    {
        static std::unordered_map<std::type_index, std::unique_ptr<Controller>> entries;
        return entries;
    }
};

inline bool Controller::isSectionShown() const
{
    return ControllerRegistry::isShown(std::type_index(typeid(*this)));
}
