/*
 * Builds the frameless main window around one screen area filled with the theme's screen
 * background, and registers it as the layers' default window. The constructor installs an
 * application-wide event filter; eventFilter removes it at the first paint of any widget inside
 * this window and then queues firstFramePainted, so the signal fires once. showReady sizes,
 * centres and shows the window.
 */
#include "app/main_window.h"

#include "theme/theme_data.h"
#include "widget/kit_focus.h"
#include "widget/layer_host.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QVBoxLayout>

MainWindow::MainWindow(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("mainWindow"));
    setLayoutDirection(Qt::LeftToRight);
    KitFocus::makeScope(this, KitFocus::Scope::Window);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_screenArea = new QWidget(this);
    m_screenArea->setObjectName(QStringLiteral("screenArea"));
    m_screenArea->setAutoFillBackground(true);
    QPalette palette = m_screenArea->palette();
    palette.setColor(QPalette::Window, mainThemeData().screenBackground);
    m_screenArea->setPalette(palette);
    paneTheme(m_screenArea);
    layout->addWidget(m_screenArea);
    // Watches for the first paint of anything in this window, then stops.
    qApp->installEventFilter(this);

    LayerHost::setDefaultWindow(this);
    LayerHost::of(this);
}

MainWindow::~MainWindow()
{
    // The default is cleared only while it still points here, so another window registered since
    // keeps its place.
    if (LayerHost::defaultWindow() == this)
        LayerHost::setDefaultWindow(nullptr);
}

void MainWindow::showReady()
{
    setWindowTitle(QStringLiteral("Korvel-订场助手"));
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    resize(kMinimumWidth, kMinimumHeight);
    // With no primary screen, the window keeps its current position.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
}

bool MainWindow::focusNextPrevChild(bool next)
{
    // The kit's order is tried first; Qt's own focus chain is used only when the kit does not move
    // focus.
    return KitFocus::moveWithin(this, next) || QWidget::focusNextPrevChild(next);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_painted && event->type() == QEvent::Paint && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        m_painted = true;
        qApp->removeEventFilter(this);
        // Only after this paint has reached the backing store does the frame exist.
        QMetaObject::invokeMethod(this, &MainWindow::firstFramePainted, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}
