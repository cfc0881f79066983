#pragma once

#include <QWidget>

// The program's one native window: frameless, 1366 x 768 and never smaller.
// It holds the screen area that the router fills; dialogs, toasts and the
// loading overlay are layers over it (LayerHost), all inside this window.
// Tab goes through its controls in the order the kit keeps
// (KitFocus::Scope::Window): each screen's own first, its window buttons
// last.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinimumWidth = 1366;
    static constexpr int kMinimumHeight = 768;

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    QWidget *screenArea() const { return m_screenArea; }

    // Title, minimum size, size, centred, shown: in that order.
    void showReady();

Q_SIGNALS:
    // Emitted once, right after the first frame was painted.
    void firstFramePainted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QWidget *m_screenArea;
    bool m_painted = false;
};
