#pragma once

#include "theme/kit_palette.h"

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

// The accent colour in its seven shades, darkest first.
struct AccentSwatch {
    QColor darkest = KitTheme::accentDarkest;
    QColor darker = KitTheme::accentDarker;
    QColor dark = KitTheme::accentDark;
    QColor normal = KitTheme::accent;
    QColor light = KitTheme::accentLight;
    QColor lighter = KitTheme::accentLighter;
    QColor lightest = KitTheme::accentLightest;
};

// Interaction states a control can be in; the state helpers below answer one
// value for each.
enum class InteractionState { Rest, Hover, Pressed, Focused, Disabled };

// A box look as the designs describe one: fill, border and corner radius.
struct BoxDecoration {
    QColor color = KitTheme::none;
    QColor borderColor = KitTheme::none;
    int borderWidth = 0;
    int radius = 0;

    // Declarations for a stylesheet rule ("background-color: ...; border: ...;").
    QString toStyleSheet() const;
};

// A solid border side.
struct BorderSide {
    QColor color;
    int width = 1;

    QString toStyleSheet() const; // "border: 1px solid <colour>;"
};

// A text look: font family ("PF-B"/"PF-M"/"PF-R"), pixel size and colour.
struct TextStyle {
    QString family = QStringLiteral("PF-R");
    qreal pixelSize = 14;
    QColor color = KitTheme::text;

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
// A 1-pixel solid border of the line colour in every state.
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
    QColor activeColor = KitTheme::accent;
    QColor screenBackground = KitTheme::frame;
    QString fontFamily = QStringLiteral("PF-R");
    BoxDecoration defaultButton {KitTheme::surface, KitTheme::line, 1, 0};
    int defaultButtonPadding = 0;
};
const ThemeData &mainThemeData();

// The look of the shell's navigation pane.
struct PaneThemeData {
    QColor paneBackground = KitTheme::frame;
    int itemIconPadding = 0;
    int animationDurationMs = 0;
};
const PaneThemeData &paneThemeData();

// Puts the pane theme around a screen and returns it; the navigation pane
// of the shell reads its values from paneThemeData().
QWidget *paneTheme(QWidget *screen);

// "#RRGGBB" for opaque colours, "rgba(r, g, b, a)" otherwise, for stylesheets.
QString cssColor(const QColor &color);
