#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

// The transparent layer under an open side panel: it covers its parent while
// the owner's flag is on, and a click on it turns the flag off
// (writeOpen(false)) and then runs `onTap`. Esc does the same while the panel
// is out, unless a layer over the screen (a dialog, a calendar, a list) takes
// the key first.
class ContentMask : public QWidget {
    Q_OBJECT
public:
    struct Params {
        bool open = false;
        std::function<void()> onTap {};
        std::function<void(bool)> writeOpen {};
    };

    ContentMask(Params params, QWidget *parent);

    bool isOpen() const { return m_params.open; }
    void setOpen(bool open);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void closeAsTapped();

    Params m_params;
    // Keys that nothing in the window took end up here.
    QPointer<QWidget> m_window;
};
