/*
 * Creates each sport project with its grounds and a price rule. It then adds a price template that
 * applies the rule on all seven weekdays to every ground of the project. Hours are written as
 * seconds after midnight on projects and as plain hours on rule items. Each step uses ids from
 * lastInsertId, so the project precedes its grounds and template, and the rule precedes its items
 * and template.
 */
#include "demo_seed.h"

#include "service_database.h"

#include <QStringList>
#include <QVariant>

namespace booking {

namespace {

struct PeriodSeed {
    int startHour;
    int endHour;
    // Member prices are 80% of standard throughout, for example 40 of 50, 64 of 80 and 128 of 160.
    double standardPrice;
    double memberPrice;
};

struct ProjectSeed {
    const char *name;
    // Minutes per slot. The booking seed steps its locks by an hour when this is 60 and by half an
    // hour otherwise.
    int duration;
    int startHour;
    int endHour;
    // Written to min_num; tennis seeds 2 where badminton seeds 1.
    int minNum;
    QStringList grounds;
    const char *ruleName;
    // Consecutive hour ranges, each starting where the previous one ends, spanning the project's
    // opening to closing hours.
    QList<PeriodSeed> periods;
};

} // namespace

// Two projects with their grounds, each priced every day of the week by a
// charge rule of its own, so that the booking grid shows prices from the start.
void seedDemoVenues(const DemoOrg &org)
{
    const qint64 at = org.now.toSecsSinceEpoch();
    // Badminton comes first and needs at least six grounds, because the booking seed returns
    // without seeding when the first project has fewer.
    const QList<ProjectSeed> projects = {
        {"羽毛球", 60, 8, 22, 1, {"1号场", "2号场", "3号场", "4号场", "5号场", "6号场"}, "羽毛球标准价",
            {{8, 12, 50, 40}, {12, 18, 80, 64}, {18, 22, 100, 80}}},
        {"网球", 30, 9, 21, 2, {"网球A场", "网球B场"}, "网球标准价", {{9, 17, 120, 96}, {17, 21, 160, 128}}},
    };
    // Shared by the project, its rule and its template, so the three sort alike: 1 for badminton
    // and 2 for tennis.
    int sort = 1;
    for (const ProjectSeed &seed : projects) {
        const qint64 projectId
            = org.db
                  .run(QStringLiteral("INSERT INTO projects (org_id, name, duration, start_secs, end_secs, min_num, "
                                      "sort, created_at) VALUES (:org, :name, :duration, :start, :end, :min, :sort, "
                                      ":at)"),
                      {{"org", org.orgId}, {"name", QString::fromUtf8(seed.name)}, {"duration", seed.duration},
                          {"start", seed.startHour * 3600}, {"end", seed.endHour * 3600}, {"min", seed.minNum},
                          {"sort", sort}, {"at", at}})
                  .lastInsertId()
                  .toLongLong();
        QList<qint64> groundIds;
        // Restarts at 1 for each project's grounds.
        int groundSort = 1;
        for (const QString &name : seed.grounds) {
            groundIds.append(org.db
                                 .run(QStringLiteral("INSERT INTO grounds (org_id, project_id, name, sort, created_at) "
                                                     "VALUES (:org, :project, :name, :sort, :at)"),
                                     {{"org", org.orgId}, {"project", projectId}, {"name", name},
                                         {"sort", groundSort++}, {"at", at}})
                                 .lastInsertId()
                                 .toLongLong());
        }
        const qint64 ruleId
            = org.db
                  .run(QStringLiteral("INSERT INTO price_rules (org_id, name, sort, created_at) "
                                      "VALUES (:org, :name, :sort, :at)"),
                      {{"org", org.orgId}, {"name", QString::fromUtf8(seed.ruleName)}, {"sort", sort}, {"at", at}})
                  .lastInsertId()
                  .toLongLong();
        for (const PeriodSeed &period : seed.periods) {
            // Every item is written with price_type 1.
            org.db.run(QStringLiteral("INSERT INTO price_rule_items (rule_id, price_type, start_hour, end_hour, "
                                      "standard_price, member_price) VALUES (:rule, 1, :start, :end, :price, :member)"),
                {{"rule", ruleId}, {"start", period.startHour}, {"end", period.endHour},
                    {"price", period.standardPrice}, {"member", period.memberPrice}});
        }
        // The weeks string names days 1 to 7, and the template's name is the project's name with a
        // whole-week suffix.
        const qint64 templateId
            = org.db
                  .run(QStringLiteral("INSERT INTO price_templates (org_id, project_id, rule_id, name, weeks, status, "
                                      "sort, created_at) VALUES (:org, :project, :rule, :name, '1_2_3_4_5_6_7', 1, "
                                      ":sort, :at)"),
                      {{"org", org.orgId}, {"project", projectId}, {"rule", ruleId},
                          {"name", QString(QString::fromUtf8(seed.name) + QStringLiteral("全周"))}, {"sort", sort},
                          {"at", at}})
                  .lastInsertId()
                  .toLongLong();
        for (const qint64 groundId : groundIds) {
            org.db.run(QStringLiteral(
                           "INSERT INTO price_template_grounds (template_id, ground_id) VALUES (:template, :ground)"),
                {{"template", templateId}, {"ground", groundId}});
        }
        ++sort;
    }
}

} // namespace booking
