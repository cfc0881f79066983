#pragma once

#include "widget/kit_focus.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class CommonButton;
class QPropertyAnimation;

// The right-hand side panel in which forms open. It sits against the top,
// right and bottom of its parent (the page area) above the page's content,
// as high as the window less its 75 px app bar, and slides between width 0
// and `width` in 150 ms whenever the owner opens or closes it (setOpen). It
// keeps nothing of its own: the owner's flag says whether it is out.
//
// A layer for the keyboard: opening gives the focus to the first control of
// its content (the drawer it replaces going back to it: to the control that
// opened that one), Tab goes round its controls (its × last), and closing
// gives the focus back to where it was before the page's drawers came out.
// The drawers of one page share their mask (ContentMask): while it stays
// open, one drawer takes the place of another. To a screen reader a drawer is
// a dialog named with its title.
class MyDrawer : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int panelWidth READ panelWidth WRITE setPanelWidth)
public:
    struct Params {
        bool open = false;
        QString title {};
        QWidget *content = nullptr; // taken over by the drawer
        bool showCancel = true;
        bool showConfirm = true;
        QString cancelText = QStringLiteral("取消");
        QString confirmText = QStringLiteral("确定");
        QWidget *footer = nullptr; // replaces the two footer buttons
        std::function<void()> onClose {};
        std::function<void()> onConfirm {};
        int width = 640;
    };

    static constexpr int kAnimationMs = 150;
    static constexpr int kAppBarHeight = 75;
    static constexpr int kFooterHeight = 60;

    MyDrawer(Params params, QWidget *parent);
    ~MyDrawer() override;

    bool isOpen() const { return m_params.open; }
    void setOpen(bool open);
    int panelWidth() const { return m_panelWidth; }
    int openWidth() const { return m_params.width; }
    QWidget *panel() const { return m_panel; }
    QWidget *content() const { return m_params.content; }
    QWidget *footer() const { return m_footer; }
    QWidget *closeButton() const { return m_close; }
    CommonButton *cancelButton() const { return m_cancel; }
    CommonButton *confirmButton() const { return m_confirm; }
    bool isAnimating() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void setPanelWidth(int width);
    void place();
    void takeFocus();
    void giveFocusBack();
    MyDrawer *siblingHolding(QWidget *widget) const;

    Params m_params;
    int m_panelWidth = 0;
    QWidget *m_panel = nullptr;
    QPointer<QWidget> m_shadow;
    QWidget *m_footer = nullptr;
    QWidget *m_close = nullptr;
    CommonButton *m_cancel = nullptr;
    CommonButton *m_confirm = nullptr;
    QPointer<QPropertyAnimation> m_animation;
    QPointer<QWidget> m_window;
    // Where the focus goes back to when the page's drawers close.
    KitFocus::Opener m_opener;
    // The control of another drawer of the page that opened this one.
    QPointer<QWidget> m_openedFrom;
};
