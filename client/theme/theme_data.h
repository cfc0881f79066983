#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QApplication;
class QWidget;

// The interface fonts: "PF-B" (bold), "PF-M" (medium), "PF-R" (regular, the
// default). Sizes are in logical pixels, as the designs give them.
QFont appFont(const QString &family, qreal pixelSize);

// Applies the main theme (palette, default font, stylesheet of the default
// button and the other shared looks) to the whole application. Call once.
void applyMainTheme(QApplication &app);

// The main theme's values that controls read.
namespace ThemeColors {
inline const QColor accent {0x00, 0x78, 0xD4}; // normal of the blue swatch
inline const QColor screenBackground {0x1A, 0x27, 0x40};
inline const QColor defaultButtonBorder {0xE2, 0xE9, 0xF7};
inline const QColor paneBackground {0x1A, 0x27, 0x40};
} // namespace ThemeColors

// The accent colour in its seven shades, darkest first.
struct AccentSwatch {
    QColor darkest {0x00, 0x4A, 0x83};
    QColor darker {0x00, 0x54, 0x94};
    QColor dark {0x00, 0x66, 0xB4};
    QColor normal {0x00, 0x78, 0xD4};
    QColor light {0x26, 0x8C, 0xDA};
    QColor lighter {0x4C, 0xA0, 0xE0};
    QColor lightest {0x60, 0xAB, 0xE4};
};

// Interaction states a control can be in; the state helpers below answer one
// value for each.
enum class InteractionState { Rest, Hover, Pressed, Focused, Disabled };

// A box look as the designs describe one: fill, border and corner radius.
struct BoxDecoration {
    QColor color = Qt::transparent;
    QColor borderColor = Qt::transparent;
    int borderWidth = 0;
    int radius = 0;

    // Declarations for a stylesheet rule ("background-color: ...; border: ...;").
    QString toStyleSheet() const;
};

// A solid border side.
struct BorderSide {
    QColor color;
    int width = 1;

    QString toStyleSheet() const; // "border: 1px solid #E2E9F7;"
};

// A text look: font family ("PF-B"/"PF-M"/"PF-R"), pixel size and colour.
struct TextStyle {
    QString family = QStringLiteral("PF-R");
    qreal pixelSize = 14;
    QColor color {0x33, 0x33, 0x33};

    QFont font() const { return appFont(family, pixelSize); }
    // The same look in another colour.
    TextStyle in(const QColor &other) const
    {
        TextStyle style = *this;
        style.color = other;
        return style;
    }
    // The same look at another pixel size.
    TextStyle sized(qreal other) const
    {
        TextStyle style = *this;
        style.pixelSize = other;
        return style;
    }
    // "font-family: ...; font-size: 14px; font-weight: ...; color: ...;"
    QString toStyleSheet() const;
};

// A property that gives a control one value per interaction state. The state
// helpers build ones that give the same value in every state.
template<typename T> class StateProperty {
public:
    explicit StateProperty(T value)
        : m_rest(value), m_hover(value), m_pressed(value), m_focused(value), m_disabled(value)
    {
    }

    const T &resolve(InteractionState state) const
    {
        switch (state) {
        case InteractionState::Hover:
            return m_hover;
        case InteractionState::Pressed:
            return m_pressed;
        case InteractionState::Focused:
            return m_focused;
        case InteractionState::Disabled:
            return m_disabled;
        case InteractionState::Rest:
            break;
        }
        return m_rest;
    }

private:
    T m_rest;
    T m_hover;
    T m_pressed;
    T m_focused;
    T m_disabled;
};

StateProperty<QColor> buttonStateColor(const QColor &color);
StateProperty<BoxDecoration> buttonStateDecoration(const BoxDecoration &decoration);
// A 1-pixel solid #E2E9F7 border in every state.
StateProperty<BorderSide> buttonStateBorder();
StateProperty<TextStyle> buttonStateTextStyle(const TextStyle &style);

// Stylesheet that applies `declarations` to `selector` in every state
// (rest, :hover, :pressed, :focus, :disabled), so the style's own state looks
// never show through. Example:
//   button->setStyleSheet(sameInEveryState("QPushButton#ok",
//       buttonStateDecoration({...}).resolve(InteractionState::Rest).toStyleSheet()));
QString sameInEveryState(const QString &selector, const QString &declarations);

// The main theme.
struct ThemeData {
    AccentSwatch accent;
    QColor activeColor {0x00, 0x78, 0xD4};
    QColor screenBackground {0x1A, 0x27, 0x40};
    QString fontFamily = QStringLiteral("PF-R");
    BoxDecoration defaultButton {Qt::white, QColor(0xE2, 0xE9, 0xF7), 1, 0};
    int defaultButtonPadding = 0;
};
const ThemeData &mainThemeData();

// The look of the shell's navigation pane.
struct PaneThemeData {
    QColor paneBackground {0x1A, 0x27, 0x40};
    int itemIconPadding = 0;
    int animationDurationMs = 0;
};
const PaneThemeData &paneThemeData();

// Puts the pane theme around a screen and returns it; the navigation pane
// of the shell reads its values from paneThemeData().
QWidget *paneTheme(QWidget *screen);

// "#RRGGBB" for opaque colours, "rgba(r, g, b, a)" otherwise, for stylesheets.
QString cssColor(const QColor &color);
