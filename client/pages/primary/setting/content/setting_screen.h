#pragma once

#include <QString>

#include <functional>
#include <memory>

class Controller;
class QWidget;

// One screen of the settings page: the body of a tab, of a segment of the
// venue tab or of a side panel. The page owns every screen; it asks each for
// its widget, puts the widget in place (the widget tree owns it from then
// on), then has the screen load. From there on the widget follows the
// signals of the screen's controller by itself.
class SettingScreen {
public:
    virtual ~SettingScreen() = default;

    // The title of its tab, segment or panel.
    virtual QString title() const = 0;
    // The controller whose state the screen shows and whose operations it
    // offers; it is the registered one, so a sign-out empties what it shows.
    virtual Controller *controller() const = 0;
    // Built on the first call; the same widget afterwards.
    virtual QWidget *widget() = 0;
    // Shows the controller's state as it stands (nothing is asked of the
    // service: the page's loads are its controller's).
    virtual void load() = 0;
};

// A screen shown in a side panel, with what the page needs to place it.
struct SettingPanel {
    int number;
    int width;
    // "取消" and the confirm button under the body.
    bool hasFooter;
    std::unique_ptr<SettingScreen> screen;
    // What the footer's "确定" runs; none leaves the button inert.
    std::function<void()> confirm {};
};
