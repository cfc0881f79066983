#pragma once

#include <QString>
#include <QStringList>

// The industries; a name's position is the industry code the service stores.
inline const QStringList kIndustryNameList {
    QStringLiteral("其他"),
    QStringLiteral("高尔夫"),
    QStringLiteral("网球"),
    QStringLiteral("羽毛球"),
    QStringLiteral("排球"),
    QStringLiteral("台球"),
    QStringLiteral("篮球"),
    QStringLiteral("足球"),
    QStringLiteral("棒球"),
    QStringLiteral("乒乓球"),
    QStringLiteral("滑冰"),
    QStringLiteral("健身"),
    QStringLiteral("舞房"),
    QStringLiteral("射箭"),
    QStringLiteral("桌游"),
    QStringLiteral("体能"),
    QStringLiteral("轮滑"),
    QStringLiteral("平衡车"),
    QStringLiteral("搏击"),
    QStringLiteral("游泳"),
};

// Monday first.
inline const QStringList weekStringList {
    QStringLiteral("周一"),
    QStringLiteral("周二"),
    QStringLiteral("周三"),
    QStringLiteral("周四"),
    QStringLiteral("周五"),
    QStringLiteral("周六"),
    QStringLiteral("周日"),
};
