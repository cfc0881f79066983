#pragma once

#include "common/command_gate.h"
#include "common/reply_tickets.h"

#include <QObject>

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

// A page's controller: owns the page's state and signals every change of it.
//
// State that belongs to the signed-in account (ids, lists, selections, form
// inputs, filters, pages) lives and dies with that account: a controller
// stays registered for the whole run, but clearAccountState() puts all of it
// back as it was at construction when the user signs out, and the answers
// still on their way for that account are dropped.
class Controller : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    // Runs once, when the controller is first put into the registry.
    virtual void onInit() { }
    // Runs at every sign-out: forget everything learnt for the account signed
    // in until now and tell the views (a controller with such state must
    // override it; one that keeps only what outlives accounts need not).
    virtual void clearAccountState() { }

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

private:
    ReplyTickets m_replies;
    CommandGate m_commands;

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
    // and forgets what it held for the account (Controller::clearAccountState).
    // The controllers themselves stay registered.
    static void clearAccountState()
    {
        std::vector<Controller *> controllers;
        for (auto &entry : map())
            controllers.push_back(entry.second.get());
        for (Controller *controller : controllers) {
            controller->m_replies.dropAll();
            controller->m_commands.clear();
            controller->clearAccountState();
        }
    }

    // Tests only: forgets (and deletes) every controller.
    static void resetForTesting() { map().clear(); }

private:
    static std::unordered_map<std::type_index, std::unique_ptr<Controller>> &map()
    {
        static std::unordered_map<std::type_index, std::unique_ptr<Controller>> entries;
        return entries;
    }
};
