/*
 * Turns the theme's value types into Qt fonts and stylesheet text, and applies the main theme to
 * the whole application. appFont picks the machine's interface family once through interfaceFamily
 * and maps "PF-B", "PF-M" and anything else to bold, medium and normal weights. cssColor formats
 * every colour that BoxDecoration, BorderSide and TextStyle write into their declarations. The
 * state helpers wrap one value so it is the same in every state, and sameInEveryState repeats one
 * block of declarations over the state pseudo-classes. applyMainTheme combines these into the
 * application's font, palette and default button stylesheet.
 */
#include "theme/theme_data.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QPalette>
#include <QWidget>

namespace {

const QString kWqyFamily = QStringLiteral("WenQuanYi Micro Hei");

// The family that stands behind "PF-B"/"PF-M"/"PF-R" on this machine. The font
// is looked up once: by family first, then from its usual file; where neither
// exists (e.g. Windows without it) the system's CJK face is used.
const QString &interfaceFamily()
{
    // The lambda runs once, on the first call, and its result is kept even when it is empty, so a
    // font installed later is never picked up.
    static const QString family = [] {
        if (QFontDatabase::hasFamily(kWqyFamily))
            return kWqyFamily;
        const QString path = QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
        if (QFile::exists(path)) {
            // A negative id means Qt could not load the file, so the code falls through to the
            // platform default.
            const int id = QFontDatabase::addApplicationFont(path);
            if (id >= 0) {
                const QStringList families = QFontDatabase::applicationFontFamilies(id);
                // The expected name is preferred if the file registers it; otherwise the file's
                // first family is taken.
                if (families.contains(kWqyFamily))
                    return kWqyFamily;
                if (!families.isEmpty())
                    return families.first();
            }
        }
#ifdef Q_OS_WIN
        return QStringLiteral("Microsoft YaHei");
#else
        // An empty result makes appFont skip setFamilies, leaving Qt's default family.
        return QString();
#endif
    }();
    return family;
}

} // namespace

QFont appFont(const QString &family, qreal pixelSize)
{
    QFont font;
    const QString &resolved = interfaceFamily();
    if (!resolved.isEmpty())
        font.setFamilies({resolved});
    // The size is rounded and kept at 1 or more, because setPixelSize needs a positive value; for
    // example 0.4 rounds to 0 and becomes 1.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    // Any other family name, including an unknown one, gets the normal weight.
    if (family == QLatin1String("PF-B"))
        font.setWeight(QFont::Bold);
    else if (family == QLatin1String("PF-M"))
        font.setWeight(QFont::Medium);
    else
        font.setWeight(QFont::Normal);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QString cssColor(const QColor &color)
{
    // Opaque colours give upper-case hex, for example KitTheme::text gives "#333333". Translucent
    // ones give alpha as a 0–255 integer, so KitTheme::shadow gives "rgba(26, 39, 64, 77)".
    if (color.alpha() == 255)
        return color.name(QColor::HexRgb).toUpper();
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

QString BoxDecoration::toStyleSheet() const
{
    QString css = QStringLiteral("background-color: %1; ").arg(cssColor(color));
    // A width of zero or less writes "border: none" rather than leaving the border out, so no
    // frame from the style shows.
    if (borderWidth > 0)
        css += QStringLiteral("border: %1px solid %2; ").arg(borderWidth).arg(cssColor(borderColor));
    else
        css += QStringLiteral("border: none; ");
    css += QStringLiteral("border-radius: %1px;").arg(radius);
    return css;
}

QString BorderSide::toStyleSheet() const
{
    return QStringLiteral("border: %1px solid %2;").arg(width).arg(cssColor(color));
}

QString TextStyle::toStyleSheet() const
{
    const QFont f = font();
    // The numeric weight follows appFont's mapping. The family written is the one the font
    // resolved to, not "PF-R". The size is rounded but, unlike in appFont, not clamped.
    const int weight = family == QLatin1String("PF-B") ? 700 : family == QLatin1String("PF-M") ? 500 : 400;
    return QStringLiteral("font-family: \"%1\"; font-size: %2px; font-weight: %3; color: %4;")
        .arg(f.family())
        .arg(qRound(pixelSize))
        .arg(weight)
        .arg(cssColor(color));
}

StateProperty<QColor> buttonStateColor(const QColor &color)
{
    return StateProperty<QColor>(color);
}

StateProperty<BoxDecoration> buttonStateDecoration(const BoxDecoration &decoration)
{
    return StateProperty<BoxDecoration>(decoration);
}

StateProperty<BorderSide> buttonStateBorder()
{
    // One pixel of KitTheme::line in each state.
    return StateProperty<BorderSide>(BorderSide {KitTheme::line, 1});
}

StateProperty<TextStyle> buttonStateTextStyle(const TextStyle &style)
{
    return StateProperty<TextStyle>(style);
}

QString sameInEveryState(const QString &selector, const QString &declarations)
{
    QString css;
    // Five rules, each on its own line: "QPushButton { … }", then the same rule for ":hover",
    // ":pressed", ":focus" and ":disabled".
    for (const char *state : {"", ":hover", ":pressed", ":focus", ":disabled"})
        css += selector + QLatin1String(state) + QStringLiteral(" { ") + declarations + QStringLiteral(" }\n");
    return css;
}

const ThemeData &mainThemeData()
{
    // Built from the default member values on first use; the returned reference stays valid until
    // the program exits.
    static const ThemeData theme;
    return theme;
}

const PaneThemeData &paneThemeData()
{
    static const PaneThemeData theme;
    return theme;
}

QWidget *paneTheme(QWidget *screen)
{
    // A null screen is returned as it is.
    if (!screen)
        return screen;
    // Dynamic properties, read back by these exact names.
    screen->setProperty("paneBackground", paneThemeData().paneBackground);
    screen->setProperty("paneAnimationMs", paneThemeData().animationDurationMs);
    return screen;
}

void applyMainTheme(QApplication &app)
{
    const ThemeData &theme = mainThemeData();
    app.setFont(appFont(theme.fontFamily, 14));

    // Starting from the current palette means only Highlight and Link change.
    QPalette palette = app.palette();
    palette.setColor(QPalette::Highlight, theme.accent.normal);
    palette.setColor(QPalette::Link, theme.activeColor);
    app.setPalette(palette);

    // The default button: white, no padding, a 1-pixel border of the line colour, the
    // same in every state. Controls with their own look override it by
    // object name.
    const BoxDecoration button = buttonStateDecoration(theme.defaultButton).resolve(InteractionState::Rest);
    // This replaces any application stylesheet set earlier. The padding is written out as 0
    // pixels.
    app.setStyleSheet(
        sameInEveryState(QStringLiteral("QPushButton"), button.toStyleSheet() + QStringLiteral(" padding: 0px;")));
}
