#pragma once

#include "pages/primary/setting/content/setting_screen.h"

#include <memory>
#include <vector>

class SettingController;

// Every screen of the settings page, bound to the controllers of `page`:
// what the page's frame builds, places and owns. Adding a screen is a line
// in settingScreens().
struct SettingScreens {
    // "场馆设置", "员工设置", "支付设置", "我的场馆", in tab order.
    std::vector<std::unique_ptr<SettingScreen>> tabs;
    // "场地设置", "计费规则", "定价设置": the segments of "场馆设置", which
    // shows their widgets.
    std::vector<std::unique_ptr<SettingScreen>> venueSegments;
    // Panels 1 to 5.
    std::vector<SettingPanel> panels;
};

SettingScreens settingScreens(SettingController &page);
