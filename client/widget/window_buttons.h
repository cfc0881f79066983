#pragma once

#include "theme/kit_theme.h"
#include <QAbstractButton>
#include <QColor>
#include <QWidget>

// One of the three window buttons, drawn by us: its background and icon
// colours follow rest / under the mouse / pressed.
class WindowButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind { Minimize, Maximize, Restore, Close };

    struct Colors {
        QColor background;
        QColor backgroundHover;
        QColor backgroundPressed;
        QColor icon;
        QColor iconHover;
        QColor iconPressed;
    };

    WindowButton(Kind kind, const Colors &colors, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    // The colours in force now, for the state the button is in.
    QColor currentBackground() const;
    QColor currentIcon() const;

    static constexpr int kGlyph = 10;

    QSize sizeHint() const override { return {46, 25}; }
    // Where the 10-px glyph is drawn: whole pixels, centred.
    QRect glyphRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    Kind m_kind;
    Colors m_colors;
    bool m_hovered = false;
};

// Minimise, maximise-or-restore and close, right-aligned at the window's top
// edge. The middle button shows the restore face while the window is
// maximised. Tab reaches them after the screen's own controls, whenever
// those were built (KitFocus::placeLast).
// Object names: "windowMinimize", "windowMaximize", "windowClose".
class WindowButtons : public QWidget {
    Q_OBJECT
public:
    explicit WindowButtons(QWidget *parent = nullptr);

    static const WindowButton::Colors &buttonColors();
    static const WindowButton::Colors &closeButtonColors();

    WindowButton *closeButton() const { return m_close; }

    // Maximises the window or restores it.
    static void toggleMaximized(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void rebuildFace();

    WindowButton *m_minimize;
    WindowButton *m_maximize;
    WindowButton *m_close;
    QWidget *m_watched = nullptr;
};

// A drag strip as every screen draws one: the width left of WindowButtons is
// a drag area (press and drag moves the window, a double click maximises or
// restores it). Object name "dragStrip".
class DragStrip : public QWidget {
    Q_OBJECT
public:
    explicit DragStrip(int height = 25, const QColor &background = KitTheme::none, QWidget *parent = nullptr);

    WindowButtons *buttons() const { return m_buttons; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QColor m_background;
    WindowButtons *m_buttons;
    bool m_pressed = false;
    bool m_systemMove = false;
    QPoint m_pressPos;
    QPoint m_windowPos;
};
