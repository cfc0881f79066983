#include "app/my_program.h"

#include "app/gui_feedback.h"
#include "app/main_window.h"
#include "router/router.h"
#include "theme/theme_data.h"
#include "tools/storage_utils.h"

#include <QApplication>
#include <QLocale>

void MyProgram::prepareEnvironment()
{
    // Every font is sized in logical pixels, which a font DPI override does
    // not touch; the override would still resize point-sized defaults.
    qunsetenv("QT_FONT_DPI");
    // Whole-display scaling stays (the window and its text grow together);
    // only text-size settings are kept out.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

MainWindow *MyProgram::build() const
{
    // The credential store answers while the window is being made.
    StorageUtils::loadSecrets();

    auto *app = qApp;
    applyMainTheme(*app);
    // zh_CH as the designs name it is not a locale Qt knows; Chinese (China)
    // is the closest. The second supported one, en_US, needs nothing here.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);

    static GuiFeedback feedback;
    Feedback::install(&feedback);

    auto *window = new MainWindow;
    // The first screen may read a secret (a remembered password, the token of
    // its first request): it comes once the credential store has answered.
    StorageUtils::whenSecretsLoaded(window, [window] { Router::instance().attach(window->screenArea()); });
    return window;
}
