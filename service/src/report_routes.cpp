/*
 * Answers the dashboard, finance and statement reads, plus the revocation of a consumption or an
 * extension, all limited to the token's organisation. The period helpers turn a period type or
 * sent dates into half-open epoch-second bounds. The Takings descriptors name the rows, the amount
 * and the time stamp of each kind of money, and sumOf and dailySums fold them over those bounds,
 * so the home and finance figures share one definition of income. Each statement builds a
 * SqlFilter from the parameters, counts the matching rows, then fetches one page newest first.
 * addReportRoutes registers every handler; all except the promotional image need a token.
 */
#include "order_cancel.h"
#include "promotion_image.h"
#include "reply_error.h"
#include "service_context.h"
#include "sql_filter.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace booking {

namespace {

// A span of calendar days, both ends included; an open end has no bound.
struct Period {
    // Empty means no lower bound; epochBounds then uses the smallest qint64.
    std::optional<QDate> from;
    // Empty means no upper bound; epochBounds then uses the largest qint64.
    std::optional<QDate> to;
};

// A QDateTime built from a date and a time without a zone is local time, so days follow local
// midnights and a day is not always 86,400 seconds.
qint64 startOfDay(const QDate &date)
{
    return QDateTime(date, QTime(0, 0)).toSecsSinceEpoch();
}

// The day's bounds in epoch seconds: [start of `from`, start of the day after `to`).
std::pair<qint64, qint64> epochBounds(const Period &period)
{
    // The upper bound is the next midnight, compared with <, so every stamp of the last day
    // counts: a one-day period is [midnight, next midnight).
    return {period.from ? startOfDay(*period.from) : std::numeric_limits<qint64>::min(),
        period.to ? startOfDay(period.to->addDays(1)) : std::numeric_limits<qint64>::max()};
}

// The figures' period types: 0 today, 1 this week (from Monday), 2 this month,
// 3 this year, 10 the dates sent (either may be empty).
Period periodOf(const RequestContext &context, const QString &typeKey, const QString &startKey, const QString &endKey)
{
    // today comes from the context's clock, so periods follow the service's date, not the
    // caller's.
    const QDate today = context.now().date();
    const qint64 type = context.params.optionalInt(typeKey).value_or(0);
    switch (type) {
    case 0:
        return {today, today};
    case 1:
        // Qt numbers Monday 1 to Sunday 7. On a Wednesday (3) this goes back 2 days, and on a
        // Monday it stays on today.
        return {today.addDays(1 - today.dayOfWeek()), today};
    case 2:
        return {QDate(today.year(), today.month(), 1), today};
    case 3:
        return {QDate(today.year(), 1, 1), today};
    case 10: {
        Period period;
        // Either end may be missing and then leaves that side open: a startDate alone gives
        // everything from that day on.
        if (const auto from = context.params.optionalDate(startKey))
            period.from = QDate::fromString(*from, QStringLiteral("yyyy-MM-dd"));
        if (const auto to = context.params.optionalDate(endKey))
            period.to = QDate::fromString(*to, QStringLiteral("yyyy-MM-dd"));
        // Equal dates are allowed and mean that one day.
        if (period.from && period.to && *period.to < *period.from)
            throw ReplyError {CodeBadRequest, QStringLiteral("结束日期不能早于开始日期")};
        return period;
    }
    default:
        // Any other type, for example 4, is a 400 naming the parameter.
        throw ReplyError {CodeBadRequest, QStringLiteral("参数格式错误：%1").arg(typeKey)};
    }
}

// One kind of money (or count) the figures add up: the rows it comes from,
// the column of the amount and the time stamp that says when it was taken.
// Money counts on the day it was taken: a card operation when it was made (a
// revoked one, status 0, nowhere), a booking when it was paid.
struct Takings {
    // SQL expression that is summed; the constant "1" turns the sum into a row count.
    const char *amount;
    // Column of epoch seconds that places a row inside or outside a period.
    const char *stamp;
    // Table and WHERE clause without the period. sumOf and dailySums append "AND" with the bounds,
    // so this text must end in a condition and bind only :org.
    const char *rows;
};

// Issues, recharges and extensions of cards.
const Takings kCardIncome {
    "money", "created_at", "card_operations WHERE org_id = :org AND kind IN (1, 2, 3) AND status = 1"};
// Money paid back on returned cards.
const Takings kReturns {"money", "created_at", "card_operations WHERE org_id = :org AND kind = 5 AND status = 1"};
// Bookings paid with money; one paid from a card is card consumption, its
// money having come in with the card.
const Takings kBookingIncome {
    "real_price", "paid_at", "orders WHERE org_id = :org AND status = 2 AND card_id IS NULL AND paid_at IS NOT NULL"};
// Bookings paid from a card: money spent from cards, counted as consumption and kept out of
// booking income.
const Takings kCardConsume {"real_price", "paid_at",
    "orders WHERE org_id = :org AND status = 2 AND card_id IS NOT NULL AND paid_at IS NOT NULL"};
// Bookings on the day they were taken, whatever day they are for; a
// cancelled one never.
const Takings kBookingsTaken {"1", "created_at", "orders WHERE org_id = :org AND status <> -1"};

// COALESCE turns an empty set into 0, so a period without rows gives 0. %1, %2 and %3 take amount,
// stamp and rows in that order, and rows brings its own WHERE.
double sumOf(const RequestContext &context, const Takings &takings, const std::pair<qint64, qint64> &bounds)
{
    return context.db()
        .scalar(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM %3 AND %2 >= :from AND %2 < :to")
                    .arg(QLatin1String(takings.amount), QLatin1String(takings.stamp), QLatin1String(takings.rows)),
            {{"org", context.orgId}, {"from", bounds.first}, {"to", bounds.second}})
        .toDouble();
}

// The sums of each day from `from` to `to` (both included), in order. The
// days are the service's calendar days, so each is bounded by its own
// midnights rather than by counting 86,400 seconds.
std::vector<double> dailySums(const RequestContext &context, const Takings &takings, const QDate &from, const QDate &to)
{
    // One midnight per day plus the one after to, so n days give n+1 starts. For the 1st to the
    // 3rd, starts are the midnights of the 1st to the 4th, and sums has 3 slots.
    std::vector<qint64> starts;
    for (QDate day = from; day <= to.addDays(1); day = day.addDays(1))
        starts.push_back(startOfDay(day));
    std::vector<double> sums(starts.size() - 1, 0.0);
    // One query over the whole span instead of one per day; the rows are put into their days
    // below.
    QSqlQuery query = context.db().run(
        QStringLiteral("SELECT %2, %1 FROM %3 AND %2 >= :from AND %2 < :to")
            .arg(QLatin1String(takings.amount), QLatin1String(takings.stamp), QLatin1String(takings.rows)),
        {{"org", context.orgId}, {"from", starts.front()}, {"to", starts.back()}});
    while (query.next()) {
        const qint64 stamp = query.value(0).toLongLong();
        // upper_bound finds the first midnight after the stamp, and the slot before it is the
        // stamp's day. Noon on the 2nd finds the 3rd's midnight at index 2, so the amount goes to
        // slot 1.
        const auto after = std::upper_bound(starts.begin(), starts.end(), stamp);
        // Stamps before the first midnight, or at or after the last one, have no slot and are
        // skipped.
        if (after != starts.begin() && after != starts.end())
            sums[std::size_t(after - starts.begin() - 1)] += query.value(1).toDouble();
    }
    return sums;
}

// ---- home ----

Json settingStep(RequestContext &context, Json &)
{
    // Presence test shared by the three steps; each query binds only :org.
    const auto exists = [&](const QString &sql) {
        return context.db().scalar(sql, {{"org", context.orgId}}).isValid();
    };
    // Each step counts once the one before it does: a project (grounds come
    // with it), then a charge rule, then a pricing template.
    int steps = 0;
    // The answer runs from 0 to 3 and stops at the first table with no row for the organisation.
    if (exists(QStringLiteral("SELECT 1 FROM projects WHERE org_id = :org LIMIT 1"))) {
        steps = 1;
        if (exists(QStringLiteral("SELECT 1 FROM price_rules WHERE org_id = :org LIMIT 1"))) {
            steps = 2;
            if (exists(QStringLiteral("SELECT 1 FROM price_templates WHERE org_id = :org LIMIT 1")))
                steps = 3;
        }
    }
    return steps;
}

Json industryNews(RequestContext &context, Json &)
{
    // Not filtered by organisation, so every organisation sees the same news and ads, newest
    // first.
    QSqlQuery query = context.db().run(QStringLiteral(
        "SELECT id, type, title, imgs, description, link, date FROM industry_news ORDER BY date DESC, id DESC"));
    Json news = Json::array();
    Json ads = Json::array();
    while (query.next()) {
        // An image of the service's own is kept as its path alone.
        QString image = query.value(3).toString();
        // A path starting with '/' gets the configured base URL in front; any other value, such as
        // a full URL or empty text, is sent as stored.
        if (image.startsWith(QLatin1Char('/')))
            image.prepend(context.state.baseUrl);
        // Type 2 rows go to "ad" and all other types to "news"; both keep the query's order.
        Json item = {{"id", query.value(0).toLongLong()}, {"type", query.value(1).toInt()},
            {"title", str(query.value(2).toString())}, {"imgs", str(image)}, {"desc", str(query.value(4).toString())},
            {"link", str(query.value(5).toString())}, {"date", str(query.value(6).toString())}};
        (query.value(1).toInt() == 2 ? ads : news).push_back(std::move(item));
    }
    return Json {{"news", std::move(news)}, {"ad", std::move(ads)}};
}

Json messageRemind(RequestContext &context, Json &)
{
    const QDate today = context.now().date();
    // Counts customers, not cards, so a customer with two cards ending in the window counts once.
    // Both ends are included: a card ending today counts, and so does one ending exactly `days`
    // ahead.
    const auto expiring = [&](int days) {
        return context.db()
            .scalar(QStringLiteral("SELECT count(DISTINCT customer_id) FROM cards WHERE org_id = :org AND status = 1 "
                                   "AND end_date >= :today AND end_date <= :until"),
                {{"org", context.orgId}, {"today", dateText(today)}, {"until", dateText(today.addDays(days))}})
            .toLongLong();
    };
    // The 30-day count comes first and includes the customers of the 7-day one.
    return Json::array({expiring(30), expiring(7)});
}

// Bookings taken today (whatever day they are for), not cancelled; the new
// members are the customers issued a card today; the walk-ins the bookings
// taken today for a walk-in customer.
const Takings kWalkInsTaken {"1", "created_at", "orders WHERE org_id = :org AND status <> -1 AND customer_type = 0"};

// Every figure is bounded by today's local midnights through epochBounds.
Json todayReport(RequestContext &context, Json &)
{
    const QDate today = context.now().date();
    const auto bounds = epochBounds({today, today});
    const SqlBindings dayBindings = {{"org", context.orgId}, {"from", bounds.first}, {"to", bounds.second}};
    // A new member is a customer with at least one unrevoked card issue (kind 1) today, so two
    // cards issued to one customer count once.
    const qint64 newMembers
        = context.db()
              .scalar(
                  QStringLiteral("SELECT count(DISTINCT c.customer_id) FROM card_operations op JOIN cards c ON c.id = "
                                 "op.card_id WHERE op.org_id = :org AND op.kind = 1 AND op.status = 1 "
                                 "AND op.created_at >= :from AND op.created_at < :to"),
                  dayBindings)
              .toLongLong();
    // The counts come back from sumOf as doubles over the constant 1 and are cast back to whole
    // numbers.
    return Json {{"bookingNum", qint64(sumOf(context, kBookingsTaken, bounds))}, {"addMemberNum", newMembers},
        {"addCustomerNum", qint64(sumOf(context, kWalkInsTaken, bounds))},
        {"cardIncome", numberJson(sumOf(context, kCardIncome, bounds))},
        {"cardConsume", numberJson(sumOf(context, kCardConsume, bounds))},
        {"return", numberJson(sumOf(context, kReturns, bounds))}};
}

// The promotional item's image, for anyone who asks: no token goes with an
// image request, and the image tells nothing of any organisation.
Answer promotionImage(RequestContext &, Json &)
{
    // Sent as raw bytes with its own content type instead of the JSON envelope.
    return Answer::raw(promotionImageSvg(), QByteArrayLiteral("image/svg+xml"));
}

// Daily income and bookings for a chart. Type 0 (the default) is the 7 days ending today, 1 this
// month so far, and 10 the sent dates. Each day's income is card income plus booking income paid
// with money.
Json rangeReport(RequestContext &context, Json &)
{
    const QDate today = context.now().date();
    QDate from = today.addDays(-6);
    QDate to = today;
    const qint64 type = context.params.optionalInt(QStringLiteral("type")).value_or(0);
    if (type == 1) {
        from = QDate(today.year(), today.month(), 1);
    } else if (type == 10) {
        const auto start = context.params.optionalDate(QStringLiteral("stardDate"));
        const auto end = context.params.optionalDate(QStringLiteral("endDate"));
        // A start alone runs to today, or is just the start day when the start lies in the future.
        // An end alone gives the 7 days ending on it, and neither gives the default 7 days.
        if (start)
            from = QDate::fromString(*start, QStringLiteral("yyyy-MM-dd"));
        if (end)
            to = QDate::fromString(*end, QStringLiteral("yyyy-MM-dd"));
        // For example, a start alone 3 days ahead makes from later than today, so to becomes from
        // and the chart shows that single day.
        if (start && !end && from > to)
            to = from;
        // An end alone keeps the 7-day width, from 6 days before it up to it.
        if (!start && end)
            from = to.addDays(-6);
        if (to < from)
            throw ReplyError {CodeBadRequest, QStringLiteral("结束日期不能早于开始日期")};
        // daysTo counts the gap, so at most 367 days are allowed; this bounds the midnights
        // dailySums builds.
        if (from.daysTo(to) > 366)
            throw ReplyError {CodeBadRequest, QStringLiteral("日期范围不能超过一年")};
    } else if (type != 0) {
        throw ReplyError {CodeBadRequest, QStringLiteral("参数格式错误：type")};
    }

    // Each query gives one sum per day in the same day order, so the same index lines the three
    // vectors up.
    const std::vector<double> cardIncome = dailySums(context, kCardIncome, from, to);
    const std::vector<double> bookingIncome = dailySums(context, kBookingIncome, from, to);
    const std::vector<double> taken = dailySums(context, kBookingsTaken, from, to);
    Json income = Json::array();
    Json bookings = Json::array();
    std::size_t at = 0;
    // at advances together with day, so it is always the slot of day in each vector.
    for (QDate day = from; day <= to; day = day.addDays(1), ++at) {
        income.push_back({{"value", numberJson(cardIncome[at] + bookingIncome[at])}, {"date", str(dateText(day))}});
        // dailySums holds counts as doubles; they are cast back to integers here.
        bookings.push_back({{"value", qint64(taken[at])}, {"date", str(dateText(day))}});
    }
    return Json {{"income", std::move(income)}, {"booking", std::move(bookings)}};
}

// ---- finance ----

Json businessData(RequestContext &context, Json &)
{
    // periodOf reads type, startDate and endDate, and all four sums use the same bounds.
    const auto bounds = epochBounds(
        periodOf(context, QStringLiteral("type"), QStringLiteral("startDate"), QStringLiteral("endDate")));
    return Json {{"cardIncome", numberJson(sumOf(context, kCardIncome, bounds))},
        {"bookingIncome", numberJson(sumOf(context, kBookingIncome, bounds))},
        {"cardConsume", numberJson(sumOf(context, kCardConsume, bounds))},
        {"returnCard", numberJson(sumOf(context, kReturns, bounds))}};
}

// Splits this month's income so far into the four parts of the pie, each with its share of the
// total.
Json incomeElement(RequestContext &context, Json &)
{
    const QDate today = context.now().date();
    const auto bounds = epochBounds({QDate(today.year(), today.month(), 1), today});
    // Sum of one card operation kind this month, leaving out revoked operations (status 0).
    const auto cardKind = [&](int kind) {
        return context.db()
            .scalar(QStringLiteral("SELECT COALESCE(SUM(money), 0) FROM card_operations WHERE org_id = :org "
                                   "AND kind = :kind AND status = 1 AND created_at >= :from AND created_at < :to"),
                {{"org", context.orgId}, {"kind", kind}, {"from", bounds.first}, {"to", bounds.second}})
            .toDouble();
    };
    // The legend's four parts, in its order and colours.
    const std::pair<const char *, std::pair<const char *, double>> parts[] = {
        {"订场", {"#0966F0", sumOf(context, kBookingIncome, bounds)}},
        {"会员开卡", {"#6E7CF7", cardKind(1)}},
        {"会员充值", {"#25C5E4", cardKind(2)}},
        {"其他", {"#5ECFB6", cardKind(3)}},
    };
    // A total of 0 (no income this month) gives every part a share of 0 instead of a division by
    // zero.
    double total = 0;
    for (const auto &part : parts)
        total += part.second.second;
    Json elements = Json::array();
    for (const auto &[name, colourAndValue] : parts) {
        // Shares are rounded to 4 places, so 100 of 300 gives 0.3333; the rounded shares need not
        // add up to exactly 1.
        const double share = total > 0 ? std::round(colourAndValue.second / total * 10000.0) / 10000.0 : 0.0;
        elements.push_back({{"name", name}, {"value", numberJson(colourAndValue.second)}, {"percent", share},
            {"color", colourAndValue.first}});
    }
    return elements;
}

// The grounds by their bookings for days of the current month, cancelled
// ones not counted: the three most booked (a ground without bookings is not
// among them) and the three least booked, least first (a ground without
// bookings the least of all). Each shows the slot booked most often, or its
// project's opening hours when it has no booking.
Json venueRank(RequestContext &context, Json &)
{
    // The ranking covers the 1st to the last day of the current month, whatever day today is.
    const QDate today = context.now().date();
    const QDate first(today.year(), today.month(), 1);
    struct Ground {
        QString name;
        qint64 bookings = 0;
        qint64 bestCount = 0;
        int start = 0;
        int end = 0;
    };
    // Grounds in display order, plus a map from id to index so each slot row updates its ground in
    // place.
    std::vector<std::pair<qint64, Ground>> grounds;
    std::map<qint64, std::size_t> byId;
    QSqlQuery all = context.db().run(
        QStringLiteral("SELECT g.id, g.name, p.start_secs, p.end_secs FROM grounds g JOIN projects p ON p.id = "
                       "g.project_id WHERE g.org_id = :org ORDER BY g.sort, g.id"),
        {{"org", context.orgId}});
    while (all.next()) {
        // The index is taken before the push, so it is the position the ground takes.
        byId[all.value(0).toLongLong()] = grounds.size();
        // start and end begin as the project's opening hours and change only when the ground has a
        // booked slot.
        grounds.push_back({all.value(0).toLongLong(),
            Ground {all.value(1).toString(), 0, 0, all.value(2).toInt(), all.value(3).toInt()}});
    }
    // One row per ground and slot with its count. Rows for grounds missing from the list above are
    // skipped.
    QSqlQuery slots = context.db().run(
        QStringLiteral("SELECT ground_id, start_secs, end_secs, count(*) FROM orders WHERE org_id = :org "
                       "AND status <> -1 AND date >= :from AND date <= :to "
                       "GROUP BY ground_id, start_secs, end_secs ORDER BY ground_id, start_secs, end_secs"),
        {{"org", context.orgId}, {"from", dateText(first)}, {"to", dateText(first.addMonths(1).addDays(-1))}});
    while (slots.next()) {
        const auto found = byId.find(slots.value(0).toLongLong());
        if (found == byId.end())
            continue;
        Ground &ground = grounds[found->second].second;
        const qint64 count = slots.value(3).toLongLong();
        ground.bookings += count;
        // Strictly greater, so among slots with equal counts the one earliest in start order
        // stays.
        if (count > ground.bestCount) {
            ground.bestCount = count;
            ground.start = slots.value(1).toInt();
            ground.end = slots.value(2).toInt();
        }
    }
    const auto entry = [](const Ground &ground) {
        return Json {{"groundName", str(ground.name)}, {"startTime", ground.start}, {"endTime", ground.end},
            {"bookingNum", ground.bookings}};
    };
    // Most booked first, equals in the grounds' order; the least booked are
    // the same ranking read from its end.
    std::vector<std::pair<qint64, Ground>> ranked = grounds;
    // Descending by bookings; the copy leaves grounds in display order.
    std::stable_sort(ranked.begin(), ranked.end(),
        [](const auto &a, const auto &b) { return a.second.bookings > b.second.bookings; });
    Json top = Json::array();
    Json last = Json::array();
    // Stops at the first ground without bookings, so top3 may hold fewer than three entries or
    // none.
    for (std::size_t i = 0; i < ranked.size() && top.size() < 3 && ranked[i].second.bookings > 0; ++i)
        top.push_back(entry(ranked[i].second));
    // Read from the end: the least booked first, and among equals the later ground in display
    // order first. With fewer than six grounds, one ground can appear in both lists.
    for (std::size_t i = 0; i < ranked.size() && i < 3; ++i)
        last.push_back(entry(ranked[ranked.size() - 1 - i].second));
    return Json {{"top3", std::move(top)}, {"last3", std::move(last)}};
}

// One page of the period's bills. The row total goes into extra, and income, expenditure and the
// page go into the body.
Json billList(RequestContext &context, Json &extra)
{
    const auto bounds = epochBounds(
        periodOf(context, QStringLiteral("type"), QStringLiteral("startDate"), QStringLiteral("endDate")));
    const SqlFilter::Bindings paging = pageBindings(context.params);
    // Card operations that move money (issue, recharge, extension, return) and
    // bookings paid with money, one bill each; a return is the only expense. A
    // booking paid from a card is no bill: its money came in with the card.
    const QString bills = QStringLiteral(
        "SELECT op.created_at AS time, printf('KP%06d', op.id) AS order_id, "
        "CASE op.kind WHEN 5 THEN 5 ELSE op.kind END AS order_type, op.money AS money, "
        "COALESCE(p.name, '') AS pay_name, u.realname AS realname, u.mobile AS mobile, COALESCE(e.name, '') AS "
        "operator "
        "FROM card_operations op JOIN cards c ON c.id = op.card_id JOIN customers u ON u.id = c.customer_id "
        "LEFT JOIN payment_patterns p ON p.id = op.payment_id LEFT JOIN employees e ON e.id = op.operator_id "
        "WHERE op.org_id = :org AND op.kind IN (1, 2, 3, 5) AND op.status = 1 "
        "AND op.created_at >= :from AND op.created_at < :to "
        "UNION ALL "
        "SELECT COALESCE(o.paid_at, o.created_at), CASE WHEN o.pay_id = '' THEN printf('DD%06d', o.id) ELSE o.pay_id "
        "END, "
        "4, o.real_price, COALESCE(p.name, ''), "
        "COALESCE(u.realname, o.customer_name), COALESCE(u.mobile, o.customer_mobile), COALESCE(e.name, '') "
        "FROM orders o LEFT JOIN customers u ON u.id = o.customer_id "
        "LEFT JOIN payment_patterns p ON p.id = o.payment_id LEFT JOIN employees e ON e.id = o.operator_id "
        "WHERE o.org_id = :org AND o.status = 2 AND o.card_id IS NULL "
        "AND COALESCE(o.paid_at, o.created_at) >= :from AND COALESCE(o.paid_at, o.created_at) < :to");
    // Both queries bind the same :org, :from and :to; the page query adds :limit and :offset from
    // the paging parameters.
    const SqlFilter::Bindings bindings = {{QStringLiteral("org"), context.orgId},
        {QStringLiteral("from"), bounds.first}, {QStringLiteral("to"), bounds.second}};
    // Totals cover the whole period, not the page. Type 5 (a card return) is expenditure, and
    // every other bill, including booking bills of type 4, is income.
    QSqlQuery totals = context.db().run(
        QStringLiteral("SELECT count(*), COALESCE(SUM(CASE WHEN order_type = 5 THEN 0 ELSE money END), 0), "
                       "COALESCE(SUM(CASE WHEN order_type = 5 THEN money ELSE 0 END), 0) FROM (")
            + bills + QLatin1Char(')'),
        bindings);
    // An aggregate query always yields one row, and next() puts the cursor on it. Its values are
    // read after the page query.
    totals.next();
    // Newest first, with order_id breaking ties within a second. A card operation id 42 shows as
    // KP000042, and a booking of id 42 without a pay_id as DD000042.
    QSqlQuery query = context.db().run(QStringLiteral("SELECT * FROM (") + bills
            + QStringLiteral(") ORDER BY time DESC, order_id DESC LIMIT :limit OFFSET :offset"),
        bindings + paging);
    Json rows = Json::array();
    while (query.next()) {
        rows.push_back(
            {{"time", str(stampText(query.value(0).toLongLong()))}, {"orderId", str(query.value(1).toString())},
                {"orderType", query.value(2).toInt()}, {"money", numberJson(query.value(3))},
                {"payTypeName", str(query.value(4).toString())}, {"realname", str(query.value(5).toString())},
                {"mobile", str(query.value(6).toString())}, {"operator", str(query.value(7).toString())}});
    }
    extra["total"] = totals.value(0).toLongLong();
    return Json {
        {"income", numberJson(totals.value(1))}, {"expend", numberJson(totals.value(2))}, {"list", std::move(rows)}};
}

// ---- statements ----

// The period filter of a statement, on a column of epoch seconds.
void addStampPeriod(SqlFilter &filter, const RequestContext &context, const QString &column)
{
    // Inclusive start, from that day's local midnight.
    if (const auto from = context.params.optionalDate(QStringLiteral("startDate"))) {
        filter.add(column + QStringLiteral(" >= :from"),
            {{QStringLiteral("from"), startOfDay(QDate::fromString(*from, QStringLiteral("yyyy-MM-dd")))}});
    }
    // Inclusive end: stamps before the next day's midnight, so the whole of endDate counts.
    if (const auto to = context.params.optionalDate(QStringLiteral("endDate"))) {
        filter.add(column + QStringLiteral(" < :to"),
            {{QStringLiteral("to"), startOfDay(QDate::fromString(*to, QStringLiteral("yyyy-MM-dd")).addDays(1))}});
    }
}

// searchText takes precedence; search is read only when searchText is empty.
QString searchWords(const RequestContext &context)
{
    const QString text = context.params.searchText(QStringLiteral("searchText"));
    return text.isEmpty() ? context.params.searchText(QStringLiteral("search")) : text;
}

using RowBuilder = std::function<Json(const QSqlQuery &)>;

// One of the five card-operation statements: the operations of one kind with
// their card, card type, holder, payment method and operator.
Json cardOperationStatement(
    RequestContext &context, Json &extra, int kind, const QString &columns, const RowBuilder &row)
{
    // Keeps only unrevoked operations of one kind in the organisation, then narrows by period,
    // card type and search. The count and the page use the same FROM and WHERE.
    SqlFilter filter;
    filter.add(QStringLiteral("op.org_id = :org AND op.kind = :kind AND op.status = 1"),
        {{QStringLiteral("org"), context.orgId}, {QStringLiteral("kind"), kind}});
    addStampPeriod(filter, context, QStringLiteral("op.created_at"));
    // Without cardTypeId, cards of every type are listed.
    if (const auto type = context.params.optionalInt(QStringLiteral("cardTypeId")))
        filter.add(QStringLiteral("c.card_type_id = :type"), {{QStringLiteral("type"), *type}});
    const QString words = searchWords(context);
    // searchType picks the field the words are matched against: holder name, mobile or card
    // number. The card number condition uses backslash as its LIKE escape.
    addConditionSearch(filter, context.params.text(QStringLiteral("searchType")), words, QStringLiteral("u.realname"),
        QStringLiteral("u.mobile"), QStringLiteral("c.card_no LIKE :words ESCAPE '\\'"), likePattern(words));
    const SqlFilter::Bindings paging = pageBindings(context.params);
    const QString from = QStringLiteral(
        "card_operations op JOIN cards c ON c.id = op.card_id JOIN card_types t ON t.id = c.card_type_id "
        "JOIN customers u ON u.id = c.customer_id LEFT JOIN payment_patterns p ON p.id = op.payment_id "
        "LEFT JOIN employees e ON e.id = op.operator_id");
    // The count binds no paging, so it covers every matching row.
    QSqlQuery count
        = context.db().run(QStringLiteral("SELECT count(*) FROM ") + from + filter.where(), filter.bindings());
    QSqlQuery query = context.db().run(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + from
            + filter.where() + QStringLiteral(" ORDER BY op.created_at DESC, op.id DESC LIMIT :limit OFFSET :offset"),
        filter.bindingsWith(paging));
    Json rows = Json::array();
    while (query.next())
        rows.push_back(row(query));
    // An empty count result gives a total of 0.
    return paged(extra, std::move(rows), count.next() ? count.value(0).toLongLong() : 0);
}

// Text in yyyy-MM-dd form becomes the stamp text of that day's midnight. Anything else, empty text
// included, is returned as stored.
QString dateStamp(const QVariant &date)
{
    const QDate day = QDate::fromString(date.toString(), QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? stampText(QDateTime(day, QTime(0, 0))) : date.toString();
}

// Every statement selects this list; the Column enumerators below are its positions and must
// change with it.
const QString kCommonColumns = QStringLiteral(
    "op.id, c.card_no, t.id, u.id, u.realname, u.mobile, t.name, t.kind, op.money, op.num_before, op.num_after, "
    "op.change_num, op.delay_days, op.expiry_before, op.expiry_after, COALESCE(p.name, ''), COALESCE(e.name, ''), "
    "op.remark, op.created_at, c.end_date");
// Positions 0 to 19 in kCommonColumns; adding a column in the middle means moving every later
// enumerator.
enum Column {
    OpId,
    CardNo,
    TypeId,
    CustomerId,
    Name,
    Mobile,
    TypeName,
    Kind,
    Money,
    NumBefore,
    NumAfter,
    ChangeNum,
    DelayDays,
    ExpiryBefore,
    ExpiryAfter,
    PayName,
    Operator,
    Remark,
    CreatedAt,
    CardEnd
};

// Card issues (kind 1); initialNum is the balance after the issue.
Json issuingList(RequestContext &context, Json &extra)
{
    return cardOperationStatement(context, extra, 1, kCommonColumns, [](const QSqlQuery &q) {
        return Json {{"realname", str(q.value(Name).toString())}, {"mobile", str(q.value(Mobile).toString())},
            {"cardId", str(q.value(CardNo).toString())}, {"cardTypeName", str(q.value(TypeName).toString())},
            {"price", numberJson(q.value(Money))}, {"initialNum", numberJson(q.value(NumAfter))},
            {"leftnumUnits", str(unitOfCardKind(q.value(Kind).toInt()))},
            {"paymentType", str(q.value(PayName).toString())},
            {"datetimeStart", str(stampText(q.value(CreatedAt).toLongLong()))},
            {"creator", str(q.value(Operator).toString())}, {"remark", str(q.value(Remark).toString())}};
    });
}

// Recharges (kind 2). expiredDate is the expiry after the recharge, or the card's current end when
// the operation stored none.
Json rechargeList(RequestContext &context, Json &extra)
{
    return cardOperationStatement(context, extra, 2, kCommonColumns, [](const QSqlQuery &q) {
        return Json {{"realName", str(q.value(Name).toString())}, {"mobile", str(q.value(Mobile).toString())},
            {"cardId", str(q.value(CardNo).toString())}, {"cardTypeName", str(q.value(TypeName).toString())},
            {"oldNum", numberJson(q.value(NumBefore))}, {"rechargeNum", numberJson(q.value(ChangeNum))},
            {"unit", str(unitOfCardKind(q.value(Kind).toInt()))}, {"money", numberJson(q.value(Money))},
            {"paymentType", str(q.value(PayName).toString())},
            {"expiredDate",
                str(dateStamp(q.value(ExpiryAfter).toString().isEmpty() ? q.value(CardEnd) : q.value(ExpiryAfter)))},
            {"createTime", str(stampText(q.value(CreatedAt).toLongLong()))},
            {"creator", str(q.value(Operator).toString())}, {"remark", str(q.value(Remark).toString())}};
    });
}

// Account changes (kind 4), with the balance before and after each.
Json accountChangedList(RequestContext &context, Json &extra)
{
    return cardOperationStatement(context, extra, 4, kCommonColumns, [](const QSqlQuery &q) {
        return Json {{"id", q.value(OpId).toLongLong()}, {"cardId", str(q.value(CardNo).toString())},
            {"cardTypeId", q.value(TypeId).toLongLong()}, {"realName", str(q.value(Name).toString())},
            {"mobile", str(q.value(Mobile).toString())}, {"leftNumBefore", numberJson(q.value(NumBefore))},
            {"leftNumAfter", numberJson(q.value(NumAfter))}, {"unit", str(unitOfCardKind(q.value(Kind).toInt()))},
            {"cardTypeName", str(q.value(TypeName).toString())},
            {"createTime", str(stampText(q.value(CreatedAt).toLongLong()))},
            {"cratetor", str(q.value(Operator).toString())}, {"remark", str(q.value(Remark).toString())}};
    });
}

// Extensions (kind 3), with the same KP id form as the bills: operation 7 shows as KP000007.
Json extendList(RequestContext &context, Json &extra)
{
    return cardOperationStatement(context, extra, 3, kCommonColumns, [](const QSqlQuery &q) {
        return Json {{"id", q.value(OpId).toLongLong()}, {"cardId", str(q.value(CardNo).toString())},
            {"cardTypeId", q.value(TypeId).toLongLong()}, {"customerId", q.value(CustomerId).toLongLong()},
            {"orderId", str(QStringLiteral("KP%1").arg(q.value(OpId).toLongLong(), 6, 10, QLatin1Char('0')))},
            {"realName", str(q.value(Name).toString())}, {"mobile", str(q.value(Mobile).toString())},
            {"cardTypeName", str(q.value(TypeName).toString())}, {"delayDays", q.value(DelayDays).toInt()},
            {"expirydateBefore", str(dateStamp(q.value(ExpiryBefore)))},
            {"expirydateAfter", str(dateStamp(q.value(ExpiryAfter)))}, {"money", numberJson(q.value(Money))},
            {"cratetor", str(q.value(Operator).toString())},
            {"createTime", str(stampText(q.value(CreatedAt).toLongLong()))},
            {"remark", str(q.value(Remark).toString())}, {"payMethod", str(q.value(PayName).toString())}};
    });
}

// Returns (kind 5); returnNum is the change and returnMoney what was paid back.
Json returnList(RequestContext &context, Json &extra)
{
    return cardOperationStatement(context, extra, 5, kCommonColumns, [](const QSqlQuery &q) {
        return Json {{"realName", str(q.value(Name).toString())}, {"mobile", str(q.value(Mobile).toString())},
            {"cardId", str(q.value(CardNo).toString())}, {"cardTypeName", str(q.value(TypeName).toString())},
            {"returnNum", numberJson(q.value(ChangeNum))}, {"unit", str(unitOfCardKind(q.value(Kind).toInt()))},
            {"returnMoney", numberJson(q.value(Money))},
            {"returnTime", str(stampText(q.value(CreatedAt).toLongLong()))},
            {"operator", str(q.value(Operator).toString())}, {"remark", str(q.value(Remark).toString())}};
    });
}

// Filters on the day booked for (o.date), not the day paid. Status narrows the list only when
// sent, so without it cancelled bookings are listed too.
Json bookingStatement(RequestContext &context, Json &extra)
{
    SqlFilter filter;
    filter.add(QStringLiteral("o.org_id = :org"), {{QStringLiteral("org"), context.orgId}});
    if (const auto from = context.params.optionalDate(QStringLiteral("startDate")))
        filter.add(QStringLiteral("o.date >= :from"), {{QStringLiteral("from"), *from}});
    if (const auto to = context.params.optionalDate(QStringLiteral("endDate")))
        filter.add(QStringLiteral("o.date <= :to"), {{QStringLiteral("to"), *to}});
    if (const auto status = context.params.optionalInt(QStringLiteral("status")))
        filter.add(QStringLiteral("o.status = :status"), {{QStringLiteral("status"), *status}});
    const QString words = searchWords(context);
    addConditionSearch(filter, context.params.text(QStringLiteral("searchType")), words,
        QStringLiteral("COALESCE(u.realname, o.customer_name)"),
        QStringLiteral("COALESCE(u.mobile, o.customer_mobile)"), QStringLiteral("c.card_no LIKE :words ESCAPE '\\'"),
        likePattern(words));
    const SqlFilter::Bindings paging = pageBindings(context.params);
    const QString from = QStringLiteral(
        "orders o JOIN grounds g ON g.id = o.ground_id JOIN projects pr ON pr.id = g.project_id "
        "LEFT JOIN customers u ON u.id = o.customer_id LEFT JOIN cards c ON c.id = o.card_id "
        "LEFT JOIN payment_patterns p ON p.id = o.payment_id LEFT JOIN employees e ON e.id = o.operator_id");
    QSqlQuery count
        = context.db().run(QStringLiteral("SELECT count(*) FROM ") + from + filter.where(), filter.bindings());
    // A booking paid from a card shows the fixed card label as its payment type. A booking without
    // a customer record shows the name and mobile stored on the order.
    QSqlQuery query = context.db().run(
        QStringLiteral("SELECT o.id, g.name, o.pay_id, pr.name, o.date, o.start_secs, o.end_secs, "
                       "COALESCE(u.realname, o.customer_name), COALESCE(u.mobile, o.customer_mobile), "
                       "COALESCE(c.card_no, ''), o.real_price, "
                       "CASE WHEN o.card_id IS NULL THEN COALESCE(p.name, '') ELSE '会员卡' END, "
                       "COALESCE(e.name, ''), o.status FROM ")
            + from + filter.where()
            + QStringLiteral(" ORDER BY o.date DESC, o.start_secs DESC, o.id DESC LIMIT :limit OFFSET :offset"),
        filter.bindingsWith(paging));
    Json rows = Json::array();
    while (query.next()) {
        rows.push_back({{"id", query.value(0).toLongLong()}, {"groundName", str(query.value(1).toString())},
            {"payId", str(query.value(2).toString())}, {"projectName", str(query.value(3).toString())},
            {"date", str(query.value(4).toString())}, {"startTime", query.value(5).toInt()},
            {"endTime", query.value(6).toInt()}, {"realName", str(query.value(7).toString())},
            {"mobile", str(query.value(8).toString())}, {"cardId", str(query.value(9).toString())},
            {"realPrice", numberJson(query.value(10))}, {"payType", str(query.value(11).toString())},
            {"operator", str(query.value(12).toString())}, {"statusId", query.value(13).toInt()}});
    }
    return paged(extra, std::move(rows), count.next() ? count.value(0).toLongLong() : 0);
}

Json cancelConsume(RequestContext &context, Json &)
{
    // cancelOrder does every check and update; this handler only passes the id and payId on.
    cancelOrder(
        context, context.params.requiredInt(QStringLiteral("id")), context.params.text(QStringLiteral("payId")));
    return str(QStringLiteral("取消成功"));
}

// Revoking an extension takes back its days: the operation no longer counts
// (not in the list, the bills or the card income) and the card ends as many
// days earlier, whatever was done to it since.
Json cancelExtend(RequestContext &context, Json &)
{
    const qint64 id = context.params.requiredInt(QStringLiteral("id"));
    const ServiceDatabase &db = context.db();
    Transaction transaction(db);
    // The join also requires the card's organisation to match the operation's, and only kind 3
    // rows qualify.
    QSqlQuery extension
        = db.run(QStringLiteral("SELECT op.status, op.delay_days, c.id, c.status, c.end_date FROM card_operations op "
                                "JOIN cards c ON c.id = op.card_id AND c.org_id = op.org_id "
                                "WHERE op.id = :id AND op.org_id = :org AND op.kind = 3"),
            {{"id", id}, {"org", context.orgId}});
    if (!extension.next())
        throw ReplyError {CodeNotFound, QStringLiteral("未找到该延期记录")};
    // A status other than 1 means already revoked; revoking again would take the days back a
    // second time.
    if (extension.value(0).toInt() != 1)
        throw ReplyError {CodeConflict, QStringLiteral("该延期已撤销")};
    // Only an active card (status 1) may lose days.
    if (extension.value(3).toInt() != 1)
        throw ReplyError {CodeConflict, QStringLiteral("该卡已停用，无法撤销延期")};
    const int days = extension.value(1).toInt();
    const qint64 cardId = extension.value(2).toLongLong();
    const QDate end = QDate::fromString(extension.value(4).toString(), QStringLiteral("yyyy-MM-dd"));
    // Releases the select before the updates run on the same connection.
    extension.finish();
    // An expiry or an extension stored before both were bounded may leave
    // no date to go back to: refused, the card as it is.
    if (!isStorableDate(end))
        throw ReplyError {CodeConflict, QStringLiteral("会员卡到期日期无效，无法撤销延期")};
    // For example, an end 30 days from now with a 10-day extension moves to 20 days from now.
    if (!isStorableDate(end.addDays(-days)))
        throw ReplyError {CodeBadRequest, QStringLiteral("撤销后的到期日期超出可记录的范围，无法撤销延期")};

    // Status 0 removes the operation from the extension list, the bills and the card income, which
    // all select status 1.
    db.run(QStringLiteral("UPDATE card_operations SET status = 0 WHERE id = :id AND org_id = :org"),
        {{"id", id}, {"org", context.orgId}});
    db.run(QStringLiteral("UPDATE cards SET end_date = :end WHERE id = :card AND org_id = :org"),
        {{"end", dateText(end.addDays(-days))}, {"card", cardId}, {"org", context.orgId}});
    transaction.commit();
    return str(QStringLiteral("撤销成功"));
}

} // namespace

// Reads are GET and the two revocations POST. The image route alone is registered with false, the
// one served without a token.
void addReportRoutes(RouteTable &routes)
{
    routes.insert(QStringLiteral("/home/get_setting_step"), {Method::Get, true, settingStep});
    routes.insert(QStringLiteral("/home/industry_news"), {Method::Get, true, industryNews});
    routes.insert(QStringLiteral("/home/message_remind"), {Method::Get, true, messageRemind});
    routes.insert(QStringLiteral("/home/today_report"), {Method::Get, true, todayReport});
    routes.insert(QStringLiteral("/home/range_report"), {Method::Get, true, rangeReport});
    routes.insert(kPromotionImagePath, {Method::Get, false, promotionImage});
    routes.insert(QStringLiteral("/finance/business_data"), {Method::Get, true, businessData});
    routes.insert(QStringLiteral("/finance/income_element"), {Method::Get, true, incomeElement});
    routes.insert(QStringLiteral("/finance/venue_rank"), {Method::Get, true, venueRank});
    routes.insert(QStringLiteral("/finance/get_bill_list"), {Method::Get, true, billList});
    routes.insert(QStringLiteral("/statement/get_issuing_card_list"), {Method::Get, true, issuingList});
    routes.insert(QStringLiteral("/statement/get_recharge_card_list"), {Method::Get, true, rechargeList});
    routes.insert(QStringLiteral("/statement/get_account_changed_list"), {Method::Get, true, accountChangedList});
    routes.insert(QStringLiteral("/statement/get_extend_card_list"), {Method::Get, true, extendList});
    routes.insert(QStringLiteral("/statement/get_return_card_list"), {Method::Get, true, returnList});
    routes.insert(QStringLiteral("/statement/get_booking_statement_list"), {Method::Get, true, bookingStatement});
    routes.insert(QStringLiteral("/statement/cancel_consume"), {Method::Post, true, cancelConsume});
    routes.insert(QStringLiteral("/statement/cancel_extend"), {Method::Post, true, cancelExtend});
}

} // namespace booking
