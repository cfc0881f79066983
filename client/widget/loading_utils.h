#pragma once

#include "api/loading_host.h"

class QWidget;

// The one global loading overlay: a 30-px blue dual-ring spinner in the
// middle of the main window (LayerHost::defaultWindow()). It lets every
// click through to the screen and never dismisses on a tap. Each showing
// starts a 6-second wait after which any overlay still showing is
// dismissed, whichever showing put it up.
class LoadingUtils {
public:
    // Sets the look and installs the overlay as the service client's
    // LoadingHost. Call once at start-up.
    static void configLoading();
    // Shows the overlay unless it already shows.
    static void show();
    // Dismisses the overlay if it shows.
    static void dismiss();
    static bool isShowing();

    // The overlay widget while it shows (object name "loadingOverlay"), else null.
    static QWidget *overlayWidget();
    // Self-dismissal waits that have not ended yet (one per showing).
    static int pendingSelfDismissals();
    // The LoadingHost that configLoading installs.
    static LoadingHost &host();
};
