/*
 * Loads the venue lists that one organisation's screens share and keeps them, each under a key, in
 * a state that a sign-out replaces. Every load goes through request(), which records the key as
 * asked, gathers waiters per key and sends only when none is on its way or a fresh one is wanted.
 * The answer reaches the list's own apply function, which replaces the list and signals only when
 * it can take it. write() and changedBy() pass a change to refreshAfter, which asks again only for
 * lists this account has asked for, before `changed` is signalled.
 */
#include "session/venue_catalogue.h"

#include "api/base_entity.h"
#include "api/network_tool.h"
#include "model/record_list.h"

namespace {

const QString kProjects = QStringLiteral("projects");
const QString kEnabledCardTypes = QStringLiteral("enabledCardTypes");
const QString kPaymentMethods = QStringLiteral("paymentMethods");
const QString kAvailablePaymentMethods = QStringLiteral("availablePaymentMethods");
const QString kSettingStep = QStringLiteral("settingStep");

// Each project's grounds have a key of their own, so project "p7" gives "grounds:p7": loads for
// two projects run side by side, while two loads for the same project join.
QString groundsKey(const QString &projectId)
{
    return QStringLiteral("grounds:") + projectId;
}

} // namespace

// The first call registers the catalogue; the registry keeps that one for the run, and its
// constructor gives m_state to keepForAccount.
VenueCatalogue &VenueCatalogue::instance()
{
    return *ControllerRegistry::putIfAbsent<VenueCatalogue>();
}

// An empty Loaded becomes an empty Answered, so request() adds no waiter for it; otherwise the
// outcome is dropped and `loaded` runs.
VenueCatalogue::Answered VenueCatalogue::ignoringOutcome(Loaded loaded)
{
    if (!loaded)
        return {};
    return [loaded = std::move(loaded)](Outcome) { loaded(); };
}

void VenueCatalogue::request(const QString &key, const QString &path, const FormData &query, bool fresh,
    const QObject *context, Answered then, Apply apply)
{
    // Marked even when this call only joins a load on its way, because refreshAfter re-asks by
    // this set.
    m_state.asked.insert(key);
    // The first ask for a key makes an empty entry, not on its way.
    Request &pending = m_state.requests[key];
    // The waiter is added before the on-its-way check, so a caller that joins is served by the
    // answer already coming.
    if (then)
        pending.waiters.append(Waiter {context, context != nullptr, std::move(then)});
    if (pending.onItsWay && !fresh)
        return;
    pending.onItsWay = true;
    // A fresh request supersedes the one on its way, whose waiters it serves.
    NetworkTool::instance().get(
        path, query, this, latest(key, [this, key, apply = std::move(apply)](const std::optional<BaseEntity> &reply) {
            // Off the books before the answer is taken in: whoever asks for
            // the list again from a change signal gets a request of its own.
            const Request answered = m_state.requests.take(key);
            // No reply is Unanswered; a reply that apply refuses (a refusal, or a list it cannot
            // take) is Kept; else Taken.
            const Outcome outcome = !reply ? Outcome::Unanswered : apply(reply) ? Outcome::Taken : Outcome::Kept;
            for (const Waiter &waiter : answered.waiters) {
                // A waiter given a context is told only while that object lives, because the
                // QPointer turns null when it is destroyed; a waiter without a context is always
                // told.
                if (!waiter.guarded || waiter.context)
                    waiter.answered(outcome);
            }
        }));
}

void VenueCatalogue::loadProjects(const QObject *context, Loaded loaded)
{
    requestProjects(false, context, ignoringOutcome(std::move(loaded)));
}

// The same load as above, but the caller hears whether the list was replaced.
void VenueCatalogue::loadProjects(const QObject *context, Answered answered)
{
    requestProjects(false, context, std::move(answered));
}

void VenueCatalogue::requestProjects(bool fresh, const QObject *context, Answered answered)
{
    request(kProjects, QStringLiteral("/setting/get_project"), {}, fresh, context, std::move(answered),
        [this](const std::optional<BaseEntity> &reply) {
            // Taken whole or not at all: a project that cannot be read could
            // be the one a screen shows.
            const Json *list = successList(reply);
            if (!list)
                return false;
            std::optional<QList<ProjectRecord>> projects = completeListFromJson<ProjectRecord>(*list);
            // With an unreadable project the old list stays and waiters hear Kept.
            if (!projects)
                return false;
            m_state.projects = std::move(*projects);
            Q_EMIT projectsChanged();
            return true;
        });
}

void VenueCatalogue::loadGrounds(const QString &projectId, const QObject *context, Loaded loaded)
{
    requestGrounds(projectId, false, context, ignoringOutcome(std::move(loaded)));
}

void VenueCatalogue::loadGrounds(const QString &projectId, const QObject *context, Answered answered)
{
    requestGrounds(projectId, false, context, std::move(answered));
}

void VenueCatalogue::requestGrounds(const QString &projectId, bool fresh, const QObject *context, Answered answered)
{
    // The ground list spells its project key with a small "i".
    const FormData query {
        {QStringLiteral("projectid"), projectId},
        {QStringLiteral("search"), ""},
    };
    request(groundsKey(projectId), QStringLiteral("/setting/get_venue_list"), query, fresh, context,
        std::move(answered), [this, projectId](const std::optional<BaseEntity> &reply) {
            const Json *list = successList(reply);
            if (!list)
                return false;
            // Takes the rows that can be read and replaces only this project's entry; other
            // projects' grounds stay.
            m_state.grounds.insert(projectId, listFromJson<GroundModel>(*list));
            Q_EMIT groundsChanged(projectId);
            return true;
        });
}

void VenueCatalogue::loadEnabledCardTypes(const QObject *context, Loaded loaded)
{
    requestEnabledCardTypes(false, context, ignoringOutcome(std::move(loaded)));
}

void VenueCatalogue::requestEnabledCardTypes(bool fresh, const QObject *context, Answered answered)
{
    const FormData query {
        {QStringLiteral("cardType"), ""},
        {QStringLiteral("status"), "1"},
        {QStringLiteral("cardTypeName"), ""},
        {QStringLiteral("page"), 0},
        {QStringLiteral("pageSize"), 9999},
    };
    request(kEnabledCardTypes, QStringLiteral("/member/get_card_type_list"), query, fresh, context, std::move(answered),
        [this](const std::optional<BaseEntity> &reply) {
            const Json *list = successList(reply);
            if (!list)
                return false;
            m_state.enabledCardTypes = listFromJson<CardTypeModel>(*list);
            Q_EMIT enabledCardTypesChanged();
            return true;
        });
}

void VenueCatalogue::loadPaymentMethods(const QObject *context, Loaded loaded)
{
    requestPaymentMethods(false, context, ignoringOutcome(std::move(loaded)));
}

void VenueCatalogue::requestPaymentMethods(bool fresh, const QObject *context, Answered answered)
{
    request(kPaymentMethods, QStringLiteral("/setting/get_payment_pattern"), {}, fresh, context, std::move(answered),
        [this](const std::optional<BaseEntity> &reply) {
            const Json *list = successList(reply);
            if (!list)
                return false;
            m_state.paymentMethods = listFromJson<PaymentPatternModel>(*list);
            Q_EMIT paymentMethodsChanged();
            return true;
        });
}

void VenueCatalogue::loadAvailablePaymentMethods(const QObject *context, Loaded loaded)
{
    requestAvailablePaymentMethods(false, context, ignoringOutcome(std::move(loaded)));
}

void VenueCatalogue::requestAvailablePaymentMethods(bool fresh, const QObject *context, Answered answered)
{
    const FormData query {{QStringLiteral("availableOnly"), "1"}};
    // Same path as paymentMethods; the key and the availableOnly field keep the two lists cached
    // and refreshed apart.
    request(kAvailablePaymentMethods, QStringLiteral("/setting/get_payment_pattern"), query, fresh, context,
        std::move(answered), [this](const std::optional<BaseEntity> &reply) {
            const Json *list = successList(reply);
            if (!list)
                return false;
            m_state.availablePaymentMethods = listFromJson<PaymentPatternModel>(*list);
            Q_EMIT availablePaymentMethodsChanged();
            return true;
        });
}

void VenueCatalogue::loadSettingStep(const QObject *context, Loaded loaded)
{
    requestSettingStep(false, context, ignoringOutcome(std::move(loaded)));
}

void VenueCatalogue::requestSettingStep(bool fresh, const QObject *context, Answered answered)
{
    request(kSettingStep, QStringLiteral("/home/get_setting_step"), {}, fresh, context, std::move(answered),
        [this](const std::optional<BaseEntity> &reply) {
            const Json *step = successInfo(reply);
            // A success whose info is not an integer leaves the old step, 3 until the service has
            // said.
            if (!step || step->type() != JsonView::Type::Integer)
                return false;
            m_state.settingStep = int(step->toInt64());
            Q_EMIT settingStepChanged();
            return true;
        });
}

void VenueCatalogue::clearEnabledCardTypes()
{
    // Signals only when something was cleared; an empty list stays silent.
    if (m_state.enabledCardTypes.isEmpty())
        return;
    m_state.enabledCardTypes.clear();
    Q_EMIT enabledCardTypesChanged();
}

void VenueCatalogue::clearAvailablePaymentMethods()
{
    if (m_state.availablePaymentMethods.isEmpty())
        return;
    m_state.availablePaymentMethods.clear();
    Q_EMIT availablePaymentMethodsChanged();
}

void VenueCatalogue::setEnabledCardTypesForTesting(const QList<CardTypeModel> &types)
{
    m_state.enabledCardTypes = types;
    Q_EMIT enabledCardTypesChanged();
}

void VenueCatalogue::setAvailablePaymentMethodsForTesting(const QList<PaymentPatternModel> &methods)
{
    m_state.availablePaymentMethods = methods;
    Q_EMIT availablePaymentMethodsChanged();
}

void VenueCatalogue::write(const VenueChange &change, const QString &kind, const QString &path, const FormData &body,
    CommandDialog sender, std::function<void()> done)
{
    // sendCommand runs this only on the service's yes; the lists are asked again and `changed` is
    // sent before the caller's `done`.
    sendCommand(kind, path, body, std::move(sender), [this, change, done = std::move(done)] {
        changedBy(change);
        if (done)
            done();
    });
}

void VenueCatalogue::changedBy(const VenueChange &change)
{
    // Asking again before signalling means a follower of `changed` that loads a list joins the
    // fresh request, which is already on its way, instead of sending another.
    refreshAfter(change);
    Q_EMIT changed(change);
}

void VenueCatalogue::refreshAfter(const VenueChange &change)
{
    // `asked` belongs to the account state, so after a sign-out nothing is asked again until a
    // screen loads it.
    const auto asked = [this](const QString &key) { return m_state.asked.contains(key); };
    switch (change.kind) {
    case VenueChange::Kind::ProjectAdded:
        // No context and no Answered add no waiter; fresh sends past any load on its way, whose
        // waiters this answer then serves.
        if (asked(kProjects))
            requestProjects(true, nullptr, {});
        if (asked(kSettingStep))
            requestSettingStep(true, nullptr, {});
        break;
    case VenueChange::Kind::GroundsEdited:
        // The projects count their grounds.
        if (asked(kProjects))
            requestProjects(true, nullptr, {});
        // Only the edited project's grounds, and only if they were asked for.
        if (asked(groundsKey(change.projectId)))
            requestGrounds(change.projectId, true, nullptr, {});
        break;
    case VenueChange::Kind::PricingEdited:
        // The projects carry their prices.
        if (asked(kProjects))
            requestProjects(true, nullptr, {});
        break;
    case VenueChange::Kind::PaymentMethodsEdited:
        if (asked(kPaymentMethods))
            requestPaymentMethods(true, nullptr, {});
        if (asked(kAvailablePaymentMethods))
            requestAvailablePaymentMethods(true, nullptr, {});
        break;
    case VenueChange::Kind::CardTypesEdited:
        // Emptied while asked for again, as the shell's cache always is.
        if (asked(kEnabledCardTypes)) {
            // Clearing first lets followers see an empty list until the new one comes.
            clearEnabledCardTypes();
            requestEnabledCardTypes(true, nullptr, {});
        }
        break;
    // Nothing the catalogue holds depends on the organisation's profile; `changed` still carries
    // its name.
    case VenueChange::Kind::OrganisationEdited:
        break;
    }
}
