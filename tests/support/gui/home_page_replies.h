#pragma once

#include <QByteArray>
#include <QDate>

// Replies of the dashboard's tests, kept out of the test file: the
// meta-object compiler misreads raw strings that hold "//" or quotes.
namespace HomePageReplies {

inline const QByteArray kRefused = R"({"code":500,"info":"服务异常"})";

inline QByteArray stepReply(int step)
{
    return R"({"code":200,"info":)" + QByteArray::number(step) + "}";
}

// Seven days of income and bookings from 2026-03-12, or `days` of them from
// the day `from` on.
inline QByteArray weekReply(int days = 7, int from = 0)
{
    QByteArray income;
    QByteArray bookings;
    const int values[] = {320, 0, 1280, 860, 450, 2400, 1730};
    const int counts[] = {2, 0, 5, 3, 2, 8, 6};
    for (int i = from; i < from + days && i < 7; ++i) {
        const QByteArray date = QDate(2026, 3, 12).addDays(i).toString(Qt::ISODate).toLatin1();
        const QByteArray sep = i > from ? "," : "";
        income += sep + R"({"value":)" + QByteArray::number(values[i]) + R"(,"date":")" + date + R"("})";
        bookings += sep + R"({"value":)" + QByteArray::number(counts[i]) + R"(,"date":")" + date + R"("})";
    }
    return R"({"code":200,"info":{"income":[)" + income + R"(],"booking":[)" + bookings + "]}}";
}

// A page of 20 bills of every kind, 64 over all pages.
inline QByteArray billsReply()
{
    QByteArray rows;
    for (int i = 0; i < 20; ++i) {
        const int kind = i % 5 + 1;
        rows += QByteArray(i ? "," : "") + R"({"time":"2026-03-18T)"
            + QByteArray::number(20 - i / 2).rightJustified(2, '0') + R"(:15:00+08:00","orderId":"KP0000)"
            + QByteArray::number(10 + i) + R"(","orderType":)" + QByteArray::number(kind) + R"(,"money":)"
            + QByteArray::number(kind == 5 ? 30 : 100 + i * 10)
            + R"(,"payTypeName":"微信","realname":"张三","mobile":"13911112222","operator":"管理员"})";
    }
    return R"({"code":200,"total":64,"info":{"income":"15","expend":20.5,"list":[)" + rows + "]}}";
}

inline QByteArray todayReply()
{
    return R"({"code":200,"info":{"bookingNum":12,"addMemberNum":3,"addCustomerNum":5,"cardIncome":"1280.5","cardConsume":356,"return":0}})";
}

inline QByteArray remindReply()
{
    return R"({"code":200,"info":[3,0]})";
}

// A small SVG promotional picture, twice as wide as high.
inline const QByteArray kAdSvg
    = R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">)"
      R"(<rect width="200" height="100" fill="#0966F0"/><rect x="100" width="100" height="100" fill="#FF0000"/></svg>)";

// Four news items and a promotional item whose image is `base` + "/ad.svg".
inline QByteArray workingNews(const QByteArray &base)
{
    return R"({"code":200,"info":{"news":[)"
           R"({"id":1,"type":1,"title":"全民健身场馆开放时间延长至晚十点","imgs":"","desc":"多地体育场馆延长夜间开放时段，方便上班族下班后运动健身。","link":"https://news.example.com/1","date":"2026-03-18"},)"
           R"({"id":2,"type":1,"title":"羽毛球场地预订高峰来临，提前两天预订更稳妥","imgs":"","desc":"周末黄金时段场地紧张。","link":"https://news.example.com/2","date":"2026-03-16"},)"
           R"({"id":3,"type":1,"title":"冬季室内运动安全指南","imgs":"","desc":"运动前充分热身、注意补水。","link":"https://news.example.com/3","date":"2026-03-13"},)"
           R"({"id":4,"type":1,"title":"青少年网球培训课程报名火热","imgs":"","desc":"寒假将至。","link":"https://news.example.com/4","date":"2026-03-09"}],)"
           R"("ad":[{"id":5,"type":2,"title":"会员畅打季","imgs":")"
        + base + R"(/ad.svg","desc":"","link":"https://www.example.com/promotion","date":""}]}})";
}

// A news item linking a local file, and a promotional item without a link.
inline QByteArray unsafeNews(const QByteArray &base)
{
    return R"({"code":200,"info":{"news":[)"
           R"({"title":"本地","desc":"","link":"file:///etc/passwd","date":"2026-03-18"}],)"
           R"("ad":[{"title":"空","imgs":")"
        + base + R"(/ad.svg","desc":"","link":"","date":""}]}})";
}

} // namespace HomePageReplies
