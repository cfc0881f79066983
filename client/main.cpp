#include "app/main_window.h"
#include "app/my_program.h"
#include "tools/storage_utils.h"
#include "widget/loading_utils.h"

#include <QApplication>
#include <QObject>

#include <chrono>
#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    MyProgram::prepareEnvironment();
    QApplication app(argc, argv);

    LoadingUtils::configLoading();

    const MyProgram program;
    std::unique_ptr<MainWindow> window(program.build());
    // Title, minimum size, size, centred, shown: once the secrets are loaded,
    // so that the first frame shows the first screen. Callbacks run in the
    // order they were given, so build's routing comes first.
    StorageUtils::whenSecretsLoaded(window.get(), [shown = window.get()] { shown->showReady(); });

    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { StorageUtils::flush(); });

    // Benchmark seam for benchmarks/cold_start.sh, not a user setting: print
    // when the first frame was painted (wall clock, ns) and quit.
    if (qEnvironmentVariableIsSet("KORVEL_BENCH_FIRST_FRAME")) {
        QObject::connect(window.get(), &MainWindow::firstFramePainted, &app, [&app] {
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            std::printf("first-frame-ns %lld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            std::fflush(stdout);
            app.quit();
        });
    }

    return app.exec();
}
