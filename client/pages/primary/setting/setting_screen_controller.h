#pragma once

#include "session/controller_registry.h"

// The controller of one settings screen. The side panels belong to the page
// (SettingController), which shows one at a time over every screen; a screen
// whose form lives in a panel, or whose command ends in one, says so with
// these signals and the page moves its panels.
class SettingScreenController : public Controller {
    Q_OBJECT
public:
    using Controller::Controller;

Q_SIGNALS:
    // Panel `panel` out, in place of any other.
    void sidePanelWanted(int panel);
    // Every panel in, whichever is out.
    void sidePanelsDismissed();
    // `next` in place of `shown`, only while `shown` is still the panel out:
    // a user who closed the panels meanwhile does not get one back.
    void sidePanelFollowedBy(int shown, int next);
};
