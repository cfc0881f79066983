#pragma once

#include <QString>

class MainWindow;

// The application object: the router-driven window with its theme and
// locale. Stateless; `build` is called once by main.
class MyProgram {
public:
    // Sets what must be set before the QApplication exists: text that keeps
    // its designed size whatever the system's text-size setting.
    static void prepareEnvironment();

    // Theme, locale, text direction, the feedback the controllers use, and
    // the window whose screen area the router fills (at "/login") once the
    // secrets are loaded (StorageUtils::whenSecretsLoaded): at once when they
    // are already, else when the credential store has answered.
    MainWindow *build() const;
};
