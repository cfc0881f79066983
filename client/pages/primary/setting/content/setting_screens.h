#pragma once

#include "pages/primary/setting/content/setting_screen.h"

#include <QList>
#include <QString>

#include <functional>

class QObject;

// The screens of the settings page, as the frame builds them: one entry per
// tab, per segment of the venue tab and per side panel. A part of the page
// that is not there yet shows an empty screen until its entry names its own.

struct SettingTab {
    QString title;
    SettingScreenFactory make;
};

struct SettingSegment {
    QString title;
    SettingScreenFactory make;
};

struct SettingPanel {
    int number;
    QString title;
    int width;
    // "取消" and the confirm button under the body.
    bool hasFooter;
    SettingScreenFactory make;
    // What the footer's "确定" runs, given the panel's body; none leaves the
    // button inert.
    std::function<void(SettingController *, const QObject *body)> onConfirm {};
};

// "场馆设置", "员工设置", "支付设置", "我的场馆", in tab order.
QList<SettingTab> settingTabs();
// "场地设置", "计费规则", "定价设置".
QList<SettingSegment> venueSegments();
// Panels 1 to 5.
QList<SettingPanel> settingPanels();
