#pragma once

#include "core/scripted_http_server.h"

#include <QByteArray>
#include <QList>
#include <QPair>

// Replies of the walks over every screen (the keyboard walk, the screen
// reader's names): whatever is asked is refused, except lists that give the
// kit's record tables rows to open things from.
namespace WalkReplies {

using Replies = QList<QPair<QByteArray, QByteArray>>;

inline const QByteArray kRefused = R"({"code":500,"info":"服务异常"})";

// Card types: a "编辑" link and a switch per row.
inline const QByteArray kCardTypes = R"({"code":200,"total":2,"info":[
 {"id":1,"type":1,"cardTypeName":"500元储值卡","validityDate":365,"value":500,"price":500,"sort":1,"status":1,"initialQuantity":500,"desc":"充值500元"},
 {"id":5,"type":2,"cardTypeName":"体验次卡","validityDate":30,"value":50,"price":25,"sort":5,"status":0,"initialQuantity":2,"desc":"已停用"}]})";

// Card extensions, the links "详情" and "撤销": three pages, the page shows
// the one row each time.
inline const QByteArray kExtensions = R"({"code":200,"total":45,"info":[
 {"id":3,"cardId":"1001","cardTypeId":1,"customerId":1,"orderId":"KP000003","realName":"张三",
  "mobile":"13911112222","cardTypeName":"500元储值卡","delayDays":30,
  "expirydateBefore":"2024-02-19T00:00:00+08:00","expirydateAfter":"2024-03-20T00:00:00+08:00","money":20,
  "cratetor":"管理员","createTime":"2024-03-05T14:00:00+08:00","remark":"顾客出差顺延","payMethod":"现金"}]})";

// Payment methods, one of them off.
inline const QByteArray kPayments = R"({"code":200,"info":[{"id":1,"typeName":"现金","status":1},
 {"id":2,"typeName":"微信","status":1},{"id":4,"typeName":"银行卡","status":0}]})";

// Scripts `server` to answer each path of `replies` with its body.
inline void give(ScriptedHttpServer &server, const Replies &replies)
{
    for (const auto &[path, body] : replies)
        server.setScript(path, ScriptedHttpServer::answer(200, body));
}

} // namespace WalkReplies
