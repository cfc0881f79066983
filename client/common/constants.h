#pragma once

#include "extension/hex_color.h"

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

// The booking grid's status colours. The grid also tells a cell's status by
// comparing its colour with these, so each value must stay unique.
inline const HexColor kAvailableColor {QStringLiteral("#539CED")};
inline const HexColor kPaidColor {QStringLiteral("#1EBD73")};
inline const HexColor kUnpaidColor {QStringLiteral("#4F44FF")};
inline const HexColor kExtendTimeUnpaidColor {QStringLiteral("#C00FE4")};
inline const HexColor kLongTimePaidColor {QStringLiteral("#FE931F")};
inline const HexColor kLongTimeUnpaidColor {QStringLiteral("#FFC972")};
inline const HexColor kOverTimeColor {QStringLiteral("#CDDDEF")};
inline const HexColor kLockedColor {QStringLiteral("#086BFF")};
