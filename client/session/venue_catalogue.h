#pragma once

#include "model/card_type_model.h"
#include "model/ground_model.h"
#include "model/payment_pattern_model.h"
#include "model/project_model.h"
#include "session/controller_registry.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

// A change that a command made to the venue, told to everyone who follows the
// catalogue (VenueCatalogue::changed) once the catalogue has asked again for
// what it holds of it.
struct VenueChange {
    enum class Kind {
        // A project was created.
        ProjectAdded,
        // A ground of `projectId` was created, renamed or removed.
        GroundsEdited,
        // A pricing template was created or deleted: the projects' prices.
        PricingEdited,
        // A payment method was added, or switched on or off.
        PaymentMethodsEdited,
        // A card type was added or edited, or switched on or off.
        CardTypesEdited,
        // The organisation's profile was saved; `organisationName` is its name.
        OrganisationEdited,
    };

    Kind kind;
    QString projectId;
    QString organisationName;

    static VenueChange of(Kind kind) { return VenueChange {kind, QString(), QString()}; }
    static VenueChange groundsOf(const QString &projectId)
    {
        return VenueChange {Kind::GroundsEdited, projectId, QString()};
    }
    static VenueChange organisation(const QString &name)
    {
        return VenueChange {Kind::OrganisationEdited, QString(), name};
    }
};

// What the screens of one organisation share of its venue: the projects with
// their prices, the grounds of a project, the enabled card types, the payment
// methods (all of them and the available ones) and the count of set-up steps
// done. One object holds each list for the account signed in; whoever needs
// one asks for it to be loaded and follows its change signal, and every
// command that changes the venue goes through write(), which asks again for
// what went stale and tells everyone what changed.
//
// A list is asked for once per need: a load asked while the same list is on
// its way joins that request instead of sending another.
class VenueCatalogue : public Controller {
    Q_OBJECT
public:
    // How the answer a load waited for went.
    enum class Outcome {
        Taken, // the list is now the one the service sent
        Kept, // the service answered without a list to take (a refusal): the list stays
        Unanswered, // no answer came: the list stays
    };
    // Runs once the list asked for has been taken in (or could not be).
    using Loaded = std::function<void()>;
    // The same, told how the answer went.
    using Answered = std::function<void(Outcome)>;

    // The run's catalogue, registered on first use.
    static VenueCatalogue &instance();

    VenueCatalogue() { keepForAccount(m_state); }

    const QList<ProjectRecord> &projects() const { return m_state.projects; }
    // The grounds of a project as last loaded (none before).
    QList<GroundModel> grounds(const QString &projectId) const { return m_state.grounds.value(projectId); }
    const QList<CardTypeModel> &enabledCardTypes() const { return m_state.enabledCardTypes; }
    // Every payment method of the organisation, switched on or not.
    const QList<PaymentPatternModel> &paymentMethods() const { return m_state.paymentMethods; }
    const QList<PaymentPatternModel> &availablePaymentMethods() const { return m_state.availablePaymentMethods; }
    // Completed set-up steps, 0 to 3 (3 until the service has said).
    int settingStep() const { return m_state.settingStep; }

    // The loads. Each one asks the service unless the same list is on its way
    // already, whose answer then serves this need too; `loaded` runs, while
    // `context` (when given) still exists, once that answer has been taken in
    // or has failed. A list is replaced only by a successful answer; a load
    // given an Answered is told whether it was (booking's grid goes on from
    // the projects and grounds only as far as their answers allow).
    void loadProjects(const QObject *context = nullptr, Loaded loaded = {});
    void loadProjects(const QObject *context, Answered answered);
    void loadGrounds(const QString &projectId, const QObject *context = nullptr, Loaded loaded = {});
    void loadGrounds(const QString &projectId, const QObject *context, Answered answered);
    void loadEnabledCardTypes(const QObject *context = nullptr, Loaded loaded = {});
    void loadPaymentMethods(const QObject *context = nullptr, Loaded loaded = {});
    void loadAvailablePaymentMethods(const QObject *context = nullptr, Loaded loaded = {});
    void loadSettingStep(const QObject *context = nullptr, Loaded loaded = {});

    // Empty a list now (the shell's caches, while they are asked for again).
    void clearEnabledCardTypes();
    void clearAvailablePaymentMethods();

    // Posts a command (of `kind`, sent once while it is on its way) that
    // changes the venue as `change` says. On the service's yes `sender` closes
    // and the yes is shown; every list of the catalogue that the change makes
    // stale and that this account has loaded is asked for again, `changed`
    // tells everyone, and `done` runs. A refusal is shown and changes nothing.
    void write(const VenueChange &change, const QString &kind, const QString &path, const FormData &body,
        CommandDialog sender = {}, std::function<void()> done = {});

    // A command sent by a section of its own changed the venue: as after
    // write(), what went stale is asked for again and `changed` tells everyone.
    void changedBy(const VenueChange &change);

    // Tests only: the lists as if the service had sent them.
    void setEnabledCardTypesForTesting(const QList<CardTypeModel> &types);
    void setAvailablePaymentMethodsForTesting(const QList<PaymentPatternModel> &methods);

Q_SIGNALS:
    void projectsChanged();
    void groundsChanged(const QString &projectId);
    void enabledCardTypesChanged();
    void paymentMethodsChanged();
    void availablePaymentMethodsChanged();
    void settingStepChanged();
    void changed(const VenueChange &change);

private:
    struct Waiter {
        QPointer<const QObject> context;
        bool guarded = false;
        Answered answered;
    };
    struct Request {
        bool onItsWay = false;
        QList<Waiter> waiters;
    };
    // Takes an answer in; whether it replaced the list.
    using Apply = std::function<bool(const std::optional<BaseEntity> &)>;

    // A waiter that is not told how the answer went.
    static Answered ignoringOutcome(Loaded loaded);
    // Sends the load named `key` unless one is on its way and `fresh` is off;
    // `apply` takes the answer in.
    void request(const QString &key, const QString &path, const FormData &query, bool fresh, const QObject *context,
        Answered then, Apply apply);
    void requestProjects(bool fresh, const QObject *context, Answered answered);
    void requestGrounds(const QString &projectId, bool fresh, const QObject *context, Answered answered);
    void requestEnabledCardTypes(bool fresh, const QObject *context, Answered answered);
    void requestPaymentMethods(bool fresh, const QObject *context, Answered answered);
    void requestAvailablePaymentMethods(bool fresh, const QObject *context, Answered answered);
    void requestSettingStep(bool fresh, const QObject *context, Answered answered);
    // Asks again, past any answer on its way, for what `change` made stale.
    void refreshAfter(const VenueChange &change);

    // Everything the catalogue knows of the account signed in.
    struct State {
        QList<ProjectRecord> projects;
        QHash<QString, QList<GroundModel>> grounds;
        QList<CardTypeModel> enabledCardTypes;
        QList<PaymentPatternModel> paymentMethods;
        QList<PaymentPatternModel> availablePaymentMethods;
        int settingStep = 3;
        // The loads asked for in this account, by key: what a change reloads.
        QSet<QString> asked;
        QHash<QString, Request> requests;
    };
    State m_state;
};
