#include "demo_seed.h"

#include "promotion_image.h"
#include "service_database.h"

namespace booking {

// Industry news (type 1) and the one promotional item (type 2). The item's
// image is the service's own, named by its path: the service puts its base
// address before it when it answers, so the address stays right whatever
// port a later run listens on.
void seedDemoReports(const DemoOrg &org)
{
    struct Item {
        int type;
        const char *title;
        const char *imgs;
        const char *desc;
        const char *link;
        int daysAgo;
    };
    const QString promotion = kPromotionImagePath;
    const Item items[] = {
        {1, "全民健身场馆开放时间延长至晚十点", "", "多地体育场馆延长夜间开放时段，方便上班族下班后运动健身。",
            "https://news.korvel.example/articles/evening-hours", 0},
        {1, "羽毛球场地预订高峰来临，提前两天预订更稳妥", "", "周末黄金时段场地紧张，建议会员提前安排预订并按时签到。",
            "https://news.korvel.example/articles/weekend-peak", 2},
        {1, "冬季室内运动安全指南", "", "运动前充分热身、注意补水，场馆应保持通风并检查地面防滑。",
            "https://news.korvel.example/articles/winter-safety", 5},
        {1, "青少年网球培训课程报名火热", "", "寒假将至，多家场馆推出青少年网球集训营，名额有限。",
            "https://news.korvel.example/articles/youth-tennis", 9},
        {2, "会员畅打季", nullptr, "办卡即享订场八折", "https://www.korvel.example/promotions/member-season", 0},
    };
    for (const Item &item : items) {
        org.db.run(QStringLiteral("INSERT INTO industry_news (type, title, imgs, description, link, date) "
                                  "VALUES (:type, :title, :imgs, :desc, :link, :date)"),
            {{"type", item.type}, {"title", QString::fromUtf8(item.title)},
                {"imgs", item.imgs ? QString::fromUtf8(item.imgs) : promotion}, {"desc", QString::fromUtf8(item.desc)},
                {"link", QString::fromUtf8(item.link)},
                {"date", org.now.date().addDays(-item.daysAgo).toString(QStringLiteral("yyyy-MM-dd"))}});
    }
}

} // namespace booking
