// Draws Korvel's artwork (logos, sign-in background, section icons, avatars
// and the small icons of the pages) into the folder given as the argument.
// Flat shapes only, so the files stay small and every size is reproducible.

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <cstdio>
#include <functional>

namespace {

QString g_out;
QString g_family;

const QColor kBlue(0x09, 0x66, 0xF0);
const QColor kNavy(0x1A, 0x27, 0x40);
const QColor kPaneGrey(0xDB, 0xE2, 0xED);
const QColor kGreen(0x2F, 0x94, 0x49);
const QColor kOrange(0xFC, 0x9F, 0x00);
const QColor kRed(0xF7, 0x00, 0x00);
const QColor kIconGrey(0x99, 0x99, 0x99);

// Creates a w by h canvas, gives the callback a painter with antialiasing on, then writes the
// result as PNG into g_out under the given name. Opaque canvases start black, so their callback
// has to cover every pixel; the only opaque caller, loginBackground, fills its whole canvas first.
void save(const QString &name, int w, int h, const std::function<void(QPainter &)> &draw, bool opaque = false)
{
    // Opaque pictures are stored without alpha: smaller, and they load
    // without a format conversion.
    QImage image(w, h, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.fill(opaque ? Qt::black : Qt::transparent);
    {
        // The painter lives in its own block so that painting has ended before the image is
        // written out.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        draw(p);
    }
    const QString path = QDir(g_out).filePath(name);
    // A failed write only prints a message and drawing goes on with the next picture; main still
    // returns 0.
    if (!image.save(path, "PNG", 9))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// Round caps and joins make line ends and corners rounded at any width, which the icons' polylines
// such as the ticks rely on.
QPen stroke(const QColor &color, qreal width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The size is rounded to whole pixels, e.g. a 54 px logo asks for 54 * 0.62 = 33.48, so 33 px.
// When no font could be loaded g_family is empty.
QFont boldFont(qreal px)
{
    QFont f(g_family);
    f.setPixelSize(qRound(px));
    f.setBold(true);
    return f;
}

// The Korvel mark: a rounded blue tile with a court seen from above.
void drawMark(QPainter &p, const QRectF &box)
{
    // Every measure is a fraction of the box width s, so the box is taken as square. For s = 54:
    // corner radius 12.96, stroke 3.78. save/restore hands the caller back its own pen and brush.
    p.save();
    const qreal s = box.width();
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, QColor(0x2B, 0x86, 0xFF));
    fill.setColorAt(1, kBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(box, s * 0.24, s * 0.24);
    // The court sits 0.2 * s in from the sides and 0.26 * s from top and bottom, e.g. 32.4 by
    // 25.92 inside a 54 px tile.
    const QRectF court = box.adjusted(s * 0.2, s * 0.26, -s * 0.2, -s * 0.26);
    p.setBrush(Qt::NoBrush);
    p.setPen(stroke(Qt::white, s * 0.07));
    p.drawRoundedRect(court, s * 0.04, s * 0.04);
    p.drawLine(QPointF(court.center().x(), court.top()), QPointF(court.center().x(), court.bottom()));
    p.drawEllipse(court.center(), s * 0.09, s * 0.09);
    p.restore();
}

void logo(const QString &name, int height, const QColor &wordColor)
{
    const QFont font = boldFont(height * 0.62);
    const QString word = QStringLiteral("Korvel");
    const qreal textWidth = QFontMetricsF(font).horizontalAdvance(word);
    // Width is the square mark (height), a gap of 0.28 * height, the measured word and 2 px of
    // slack, rounded up. For height 54 that is 54 + 15.12 + textWidth + 2.
    const int width = qCeil(height + height * 0.28 + textWidth + 2);
    save(name, width, height, [&](QPainter &p) {
        drawMark(p, QRectF(0, 0, height, height));
        p.setFont(font);
        p.setPen(wordColor);
        // The text box starts right after the mark and its gap (1.28 * height) and is as tall as
        // the picture, so the word is centred vertically beside the mark.
        p.drawText(QRectF(height * 1.28, 0, textWidth + 2, height), Qt::AlignLeft | Qt::AlignVCenter, word);
    });
}

void loginBackground()
{
    // Drawn on a 1920 x 1080 canvas and stored at the window's starting size,
    // so the sign-in screen shows it unscaled when it first appears.
    const int w = 1920, h = 1080;
    save(
        QStringLiteral("login_bg.png"), 1366, 768,
        [&](QPainter &p) {
            // The 1920 by 1080 coordinates are shrunk to 1366 by 768; the two factors (about
            // 0.7115 and 0.7111) are nearly equal, so shapes keep their proportions.
            p.scale(1366.0 / w, 768.0 / h);
            QLinearGradient sky(0, 0, w, h);
            sky.setColorAt(0, QColor(0x1A, 0x27, 0x40));
            sky.setColorAt(0.55, QColor(0x1D, 0x3A, 0x6E));
            sky.setColorAt(1, QColor(0x09, 0x66, 0xF0));
            // Covering the whole canvas hides the black that save filled the opaque image with.
            p.fillRect(0, 0, w, h, sky);

            // Soft light blobs.
            for (const auto &[cx, cy, r, a] :
                {std::tuple {1500.0, 200.0, 520.0, 60}, {300.0, 950.0, 600.0, 45}, {1750.0, 950.0, 380.0, 40}}) {
                // Each blob fades from alpha a at its centre to 0 at radius r, and the disc drawn
                // has the same radius, so its edge is fully transparent and leaves no rim.
                QRadialGradient glow(QPointF(cx, cy), r);
                glow.setColorAt(0, QColor(0x4C, 0xA0, 0xE0, a));
                glow.setColorAt(1, QColor(0x4C, 0xA0, 0xE0, 0));
                p.setPen(Qt::NoPen);
                p.setBrush(glow);
                p.drawEllipse(QPointF(cx, cy), r, r);
            }

            // A court in perspective across the lower part of the picture.
            p.save();
            // Left of the sign-in card, which sits on the right half.
            p.translate(-400, 0);
            // The corners run bottom-left, top-left, top-right, bottom-right; the lerp calls below
            // index floor[0..3] by this order. The bottom edge is wider than the top, which gives
            // the perspective.
            QPolygonF floor({QPointF(260, 1080), QPointF(640, 640), QPointF(1280, 640), QPointF(1660, 1080)});
            QLinearGradient floorFill(0, 640, 0, 1080);
            floorFill.setColorAt(0, QColor(0x26, 0x8C, 0xDA, 70));
            floorFill.setColorAt(1, QColor(0x26, 0x8C, 0xDA, 130));
            p.setBrush(floorFill);
            p.setPen(Qt::NoPen);
            p.drawPolygon(floor);
            p.setBrush(Qt::NoBrush);
            p.setPen(stroke(QColor(255, 255, 255, 110), 5));
            p.drawPolygon(floor);
            // Linear interpolation: t = 0 gives a, t = 1 gives b, 0.5 the midpoint.
            auto lerp = [](QPointF a, QPointF b, qreal t) { return a + (b - a) * t; };
            // Side lines, the service lines and the net.
            for (qreal t : {0.1, 0.9})
                p.drawLine(lerp(floor[0], floor[3], t), lerp(floor[1], floor[2], t));
            // The centre line joins the midpoints of the bottom and top edges, (960, 1080) and
            // (960, 640) before the shift.
            p.drawLine(lerp(floor[0], floor[3], 0.5), lerp(floor[1], floor[2], 0.5));
            // Both ends come from the left and right edges at the same t, so each line is
            // horizontal. Trimming it to 0.1..0.9 of its length makes it end exactly on the side
            // lines, which join the 0.1 and 0.9 points of the parallel edges.
            for (qreal t : {0.3, 0.72}) {
                const QPointF l = lerp(floor[1], floor[0], t), r = lerp(floor[2], floor[3], t);
                p.drawLine(lerp(l, r, 0.1), lerp(l, r, 0.9));
            }
            // The net stands halfway down the side edges: netL = (450, 860) and netR = (1470, 860)
            // before the shift, and it is 70 px tall.
            const QPointF netL = lerp(floor[1], floor[0], 0.5), netR = lerp(floor[2], floor[3], 0.5);
            p.setPen(stroke(QColor(255, 255, 255, 170), 6));
            p.drawLine(netL - QPointF(0, 70), netR - QPointF(0, 70));
            p.setPen(stroke(QColor(255, 255, 255, 120), 4));
            p.drawLine(netL, netL - QPointF(0, 70));
            p.drawLine(netR, netR - QPointF(0, 70));
            p.setPen(QPen(QColor(255, 255, 255, 50), 2));
            // i runs from 1 to 23, so the 23 faint mesh lines fall between the posts and not on
            // them.
            for (int i = 1; i < 24; ++i) {
                const QPointF a = lerp(netL, netR, i / 24.0);
                p.drawLine(a, a - QPointF(0, 70));
            }
            p.drawLine(netL - QPointF(0, 35), netR - QPointF(0, 35));
            p.restore();

            // A ball in flight with its trail.
            p.save();
            // Trail dot i sits at x = 1320 + 44i and y = 380 - 26i + 3i², so the path bends; the
            // dots grow (radius 10 to 22.5) and become more opaque (alpha 25 to 115). The last one
            // is at (1540, 305), just behind the ball at (1590, 330).
            p.translate(-560, 40);
            p.setPen(Qt::NoPen);
            for (int i = 0; i < 6; ++i) {
                p.setBrush(QColor(0xF7, 0xC0, 0x00, 25 + i * 18));
                p.drawEllipse(QPointF(1320 + i * 44, 380 - i * 26 + i * i * 3.0), 10 + i * 2.5, 10 + i * 2.5);
            }
            p.setBrush(QColor(0xF7, 0xD2, 0x3E));
            p.drawEllipse(QPointF(1590, 330), 34, 34);
            p.setBrush(Qt::NoBrush);
            p.setPen(stroke(QColor(255, 255, 255, 200), 4));
            // Arc angles are in sixteenths of a degree: each seam is half of an ellipse, the left
            // one opening to the left and the right one to the right.
            p.drawArc(QRectF(1560, 296, 44, 68), 90 * 16, 180 * 16);
            p.drawArc(QRectF(1580, 296, 44, 68), -90 * 16, 180 * 16);
            p.restore();

            // Slots of a day, as the booking grid shows them.
            const QColor slotColors[] = {QColor(0x53, 0x9C, 0xED), QColor(0x1E, 0xBD, 0x73), QColor(0xFE, 0x93, 0x1F),
                QColor(0x53, 0x9C, 0xED), QColor(0x4F, 0x44, 0xFF), QColor(0x53, 0x9C, 0xED)};
            // Three rows of six tiles, 50 by 32 on a 58 by 40 pitch. The colour index (col + row *
            // 2) % 6 shifts each row by two, e.g. row 1, column 0 takes colour 2.
            for (int row = 0; row < 3; ++row) {
                for (int col = 0; col < 6; ++col) {
                    QColor c = slotColors[(col + row * 2) % 6];
                    c.setAlpha(90);
                    p.setPen(Qt::NoPen);
                    p.setBrush(c);
                    p.drawRoundedRect(QRectF(120 + col * 58, 140 + row * 40, 50, 32), 6, 6);
                }
            }
        },
        true);
}

// Section icons of the navigation pane, drawn as outlines.
void sectionIcon(const QString &key, const std::function<void(QPainter &, const QColor &)> &draw)
{
    // Each key gives two 74 px files from the same drawing: "key.png" in pane grey and
    // "key_sel.png" in blue.
    const int size = 74;
    save(key + QStringLiteral(".png"), size, size, [&](QPainter &p) { draw(p, kPaneGrey); });
    save(key + QStringLiteral("_sel.png"), size, size, [&](QPainter &p) { draw(p, kBlue); });
}

void sectionIcons()
{
    // One stroke width, captured by reference, for all six outlines.
    const qreal w = 5;
    sectionIcon(QStringLiteral("home"), [&](QPainter &p, const QColor &c) {
        p.setPen(stroke(c, w));
        QPainterPath house;
        house.moveTo(12, 34);
        house.lineTo(37, 12);
        house.lineTo(62, 34);
        p.drawPath(house);
        p.drawRoundedRect(QRectF(19, 30, 36, 32), 4, 4);
        // The brush is set only after the roof and walls, so those stay outlines and only the door
        // is filled.
        p.setBrush(c);
        p.drawRoundedRect(QRectF(32, 44, 10, 18), 2, 2);
    });
    sectionIcon(QStringLiteral("booking"), [&](QPainter &p, const QColor &c) {
        p.setPen(stroke(c, w));
        p.drawRoundedRect(QRectF(11, 16, 52, 46), 7, 7);
        p.drawLine(QPointF(11, 30), QPointF(63, 30));
        p.drawLine(QPointF(24, 10), QPointF(24, 20));
        p.drawLine(QPointF(50, 10), QPointF(50, 20));
        p.drawPolyline(QPolygonF({QPointF(26, 46), QPointF(34, 53), QPointF(48, 39)}));
    });
    sectionIcon(QStringLiteral("member"), [&](QPainter &p, const QColor &c) {
        p.setPen(stroke(c, w));
        p.drawEllipse(QPointF(37, 25), 11, 11);
        QPainterPath body;
        body.moveTo(15, 62);
        body.cubicTo(15, 46, 25, 40, 37, 40);
        body.cubicTo(49, 40, 59, 46, 59, 62);
        // Closing the path draws the straight bottom edge of the shoulders.
        body.closeSubpath();
        p.drawPath(body);
    });
    sectionIcon(QStringLiteral("statement"), [&](QPainter &p, const QColor &c) {
        p.setPen(stroke(c, w));
        p.drawRoundedRect(QRectF(15, 10, 44, 54), 6, 6);
        p.drawLine(QPointF(25, 24), QPointF(49, 24));
        p.drawLine(QPointF(25, 36), QPointF(49, 36));
        p.drawLine(QPointF(25, 48), QPointF(39, 48));
    });
    sectionIcon(QStringLiteral("finance"), [&](QPainter &p, const QColor &c) {
        p.setPen(stroke(c, w));
        p.drawEllipse(QPointF(37, 37), 25, 25);
        p.drawPolyline(QPolygonF({QPointF(27, 24), QPointF(37, 36), QPointF(47, 24)}));
        p.drawLine(QPointF(37, 36), QPointF(37, 52));
        p.drawLine(QPointF(28, 39), QPointF(46, 39));
        p.drawLine(QPointF(28, 46), QPointF(46, 46));
    });
    sectionIcon(QStringLiteral("setting"), [&](QPainter &p, const QColor &c) {
        p.setPen(stroke(c, w));
        QPainterPath gear;
        const int teeth = 8;
        // Sixteen steps of pi/8 each, alternating radius 26 for teeth and 20 for gaps. Each step
        // adds the arc's start and end points at its own radius, and the line to the next step's
        // start is the radial flank. Step 0 runs from -pi/16 to pi/16 at radius 26.
        for (int i = 0; i < teeth * 2; ++i) {
            const qreal a0 = (i - 0.5) * M_PI / teeth, a1 = (i + 0.5) * M_PI / teeth;
            const qreal r = i % 2 == 0 ? 26 : 20;
            const QPointF p0(37 + r * qCos(a0), 37 + r * qSin(a0)), p1(37 + r * qCos(a1), 37 + r * qSin(a1));
            if (i == 0)
                gear.moveTo(p0);
            else
                gear.lineTo(p0);
            gear.lineTo(p1);
        }
        // The last step ends at 31pi/16 with radius 20; closing returns to the start at -pi/16
        // with radius 26, the same angle, so the final flank is radial too.
        gear.closeSubpath();
        p.drawPath(gear);
        p.drawEllipse(QPointF(37, 37), 8, 8);
    });
}

// A person on a round tile: background, skin, hair and shirt colours.
void person(
    QPainter &p, int size, const QColor &bg, const QColor &skin, const QColor &hair, const QColor &shirt, int hairStyle)
{
    // The figure is drawn in a 100 by 100 space and scaled, e.g. by 2 for a 200 px avatar. The
    // circular clip trims the shoulders, which reach down to y = 128.
    const qreal s = size / 100.0;
    p.save();
    p.scale(s, s);
    QPainterPath clip;
    clip.addEllipse(QRectF(0, 0, 100, 100));
    p.setClipPath(clip);
    p.fillRect(QRectF(0, 0, 100, 100), bg);
    p.setPen(Qt::NoPen);
    // Shoulders.
    p.setBrush(shirt);
    p.drawEllipse(QRectF(16, 68, 68, 60));
    // Neck and head.
    p.setBrush(skin.darker(108));
    p.drawRoundedRect(QRectF(43, 56, 14, 16), 5, 5);
    p.setBrush(skin);
    p.drawEllipse(QRectF(32, 26, 36, 40));
    p.setBrush(hair);
    // Styles 0 to 3 each have their own shape; any other value falls through to the side part,
    // which avatars gets through style 4.
    switch (hairStyle) {
    case 0: { // short
        QPainterPath h;
        h.moveTo(31, 44);
        h.cubicTo(28, 22, 48, 16, 58, 20);
        h.cubicTo(68, 22, 72, 32, 69, 44);
        h.cubicTo(64, 34, 48, 36, 40, 30);
        h.cubicTo(36, 34, 33, 38, 31, 44);
        p.drawPath(h);
        break;
    }
    case 1: { // long
        QPainterPath h;
        h.moveTo(30, 66);
        h.cubicTo(22, 40, 30, 20, 50, 20);
        h.cubicTo(70, 20, 78, 40, 70, 66);
        h.lineTo(64, 66);
        h.cubicTo(68, 48, 64, 36, 50, 32);
        h.cubicTo(40, 36, 34, 44, 36, 66);
        h.closeSubpath();
        p.drawPath(h);
        break;
    }
    case 2: // cap
        // A chord from 0 to 180 degrees is the upper half of the ellipse, the crown; the rounded
        // bar is the peak, reaching out to the right.
        p.drawChord(QRectF(30, 20, 40, 30), 0, 180 * 16);
        p.drawRoundedRect(QRectF(44, 32, 30, 5), 2.5, 2.5);
        break;
    case 3: { // bun
        p.drawEllipse(QRectF(43, 12, 14, 14));
        QPainterPath h;
        h.moveTo(31, 42);
        h.cubicTo(30, 24, 70, 24, 69, 42);
        h.cubicTo(60, 32, 40, 32, 31, 42);
        p.drawPath(h);
        break;
    }
    default: { // side part
        QPainterPath h;
        h.moveTo(31, 46);
        h.cubicTo(26, 24, 60, 14, 69, 36);
        h.lineTo(69, 44);
        h.cubicTo(60, 36, 50, 34, 44, 28);
        h.cubicTo(40, 36, 35, 40, 31, 46);
        p.drawPath(h);
        break;
    }
    }
    // Face: eyes and a smile.
    p.setBrush(QColor(0x33, 0x33, 0x33));
    p.drawEllipse(QPointF(43, 47), 2.2, 2.2);
    p.drawEllipse(QPointF(57, 47), 2.2, 2.2);
    p.setPen(stroke(QColor(0x33, 0x33, 0x33), 1.8));
    p.setBrush(Qt::NoBrush);
    // Angles count counter-clockwise from three o'clock, so 200 to 340 degrees is the lower part
    // of the ellipse, a smile.
    p.drawArc(QRectF(44, 49, 12, 9), 200 * 16, 140 * 16);
    // Restoring drops the scale and the clip, so nothing the caller draws afterwards is trimmed to
    // the circle.
    p.restore();
}

void avatars()
{
    // One avatar's tile, skin, hair and shirt colours and the hair style number handed to person.
    struct Look {
        QColor bg, skin, hair, shirt;
        int style;
    };
    const Look looks[] = {
        {QColor(0xD6, 0xE6, 0xFF), QColor(0xF6, 0xD3, 0xB3), QColor(0x2E, 0x24, 0x1F), kBlue, 0},
        {QColor(0xFF, 0xE4, 0xD6), QColor(0xF3, 0xC9, 0xA5), QColor(0x5A, 0x3A, 0x22), QColor(0xF7, 0x74, 0x00), 1},
        {QColor(0xD9, 0xF2, 0xE3), QColor(0xE0, 0xB0, 0x8A), QColor(0x1E, 0xBD, 0x73), QColor(0x1E, 0xBD, 0x73), 2},
        {QColor(0xEE, 0xE2, 0xFF), QColor(0xF6, 0xD8, 0xBE), QColor(0x3B, 0x2A, 0x4A), QColor(0x7B, 0x5C, 0xF0), 3},
        {QColor(0xFF, 0xF1, 0xC9), QColor(0xC9, 0x96, 0x6E), QColor(0x1B, 0x1B, 0x1B), QColor(0x1A, 0x27, 0x40), 4},
    };
    // Five looks give avatar1.png to avatar5.png (i + 1), each 200 px.
    for (int i = 0; i < 5; ++i) {
        const Look &l = looks[i];
        save(QStringLiteral("avatar%1.png").arg(i + 1), 200, 200,
            [&](QPainter &p) { person(p, 200, l.bg, l.skin, l.hair, l.shirt, l.style); });
    }
    save(QStringLiteral("default_avatar.png"), 128, 128, [&](QPainter &p) {
        // The same 100-unit space and circular clip as person, scaled by 1.28 for 128 px.
        const qreal s = 128 / 100.0;
        p.scale(s, s);
        QPainterPath clip;
        clip.addEllipse(QRectF(0, 0, 100, 100));
        p.setClipPath(clip);
        p.fillRect(QRectF(0, 0, 100, 100), QColor(0xCF, 0xD8, 0xE6));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF5, 0xF7, 0xFA));
        p.drawEllipse(QPointF(50, 40), 17, 17);
        p.drawEllipse(QRectF(18, 64, 64, 60));
    });
    save(QStringLiteral("upload_avatar.png"), 200, 200, [&](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF2, 0xF5, 0xFA));
        p.drawEllipse(QRectF(2, 2, 196, 196));
        QPen dash(QColor(0xAF, 0xBE, 0xDC), 4, Qt::DashLine, Qt::RoundCap);
        // A dash pattern is counted in pen widths, so with width 4 it gives 12 px dashes and 12 px
        // gaps.
        dash.setDashPattern({3, 3});
        p.setPen(dash);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(4, 4, 192, 192));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xC3, 0xCE, 0xE3));
        p.drawEllipse(QPointF(100, 78), 26, 26);
        p.drawChord(QRectF(52, 112, 96, 80), 0, 180 * 16);
        // The "+" badge.
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(148, 150), 24, 24);
        p.setPen(stroke(Qt::white, 6));
        p.drawLine(QPointF(148, 138), QPointF(148, 162));
        p.drawLine(QPointF(136, 150), QPointF(160, 150));
    });
}

void padlock(QPainter &p, qreal size, const QColor &color, bool open)
{
    // The lock is drawn in a 44-unit space; every caller passes 44, so s is 1.
    const qreal s = size / 44.0;
    p.save();
    p.scale(s, s);
    p.setPen(stroke(color, 4));
    p.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    if (open) {
        shackle.moveTo(13, 20);
        shackle.lineTo(13, 14);
        // The negative sweep runs the arc from the left leg over the top to the right leg.
        shackle.arcTo(QRectF(13, 4, 18, 20), 180, -180);
        // The open shackle is wider, its right leg stops at y = 12 above the body, and the whole
        // shackle is shifted 5 units left; the shift is undone before the body is drawn.
        shackle.lineTo(31, 12);
        p.translate(-5, 0);
        p.drawPath(shackle);
        p.translate(5, 0);
    } else {
        shackle.moveTo(14, 20);
        shackle.lineTo(14, 14);
        shackle.arcTo(QRectF(14, 5, 16, 18), 180, -180);
        shackle.lineTo(30, 20);
        p.drawPath(shackle);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(8, 19, 28, 21), 5, 5);
    // Keyhole cut out of the body.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.drawEllipse(QPointF(22, 28), 3, 3);
    p.drawRoundedRect(QRectF(20.8, 28, 2.4, 7), 1.2, 1.2);
    p.restore();
}

void smallIcons()
{
    // Three 44 px padlocks: closed in white and in orange, open in a grey-blue.
    save(QStringLiteral("locked.png"), 44, 44, [](QPainter &p) { padlock(p, 44, Qt::white, false); });
    save(QStringLiteral("locked_orange.png"), 44, 44, [](QPainter &p) { padlock(p, 44, kOrange, false); });
    save(QStringLiteral("unlock.png"), 44, 44, [](QPainter &p) { padlock(p, 44, QColor(0x9B, 0xAA, 0xC4), true); });

    // A faint halo disc over the whole canvas, then a solid green disc inset by 12 with a white
    // tick.
    save(QStringLiteral("reset_success.png"), 100, 100, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2F, 0x94, 0x49, 40));
        p.drawEllipse(QRectF(0, 0, 100, 100));
        p.setBrush(kGreen);
        p.drawEllipse(QRectF(12, 12, 76, 76));
        p.setPen(stroke(Qt::white, 8));
        p.drawPolyline(QPolygonF({QPointF(33, 51), QPointF(45, 63), QPointF(68, 39)}));
    });
    save(QStringLiteral("check.png"), 32, 32, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(QRectF(1, 1, 30, 30));
        p.setPen(stroke(Qt::white, 3.2));
        p.drawPolyline(QPolygonF({QPointF(9, 16.5), QPointF(14, 21.5), QPointF(23, 11.5)}));
    });
    save(QStringLiteral("calendar.png"), 40, 40, [](QPainter &p) {
        p.setPen(stroke(kIconGrey, 3));
        p.drawRoundedRect(QRectF(5, 8, 30, 27), 4, 4);
        p.drawLine(QPointF(5, 16), QPointF(35, 16));
        p.drawLine(QPointF(13, 4), QPointF(13, 11));
        p.drawLine(QPointF(27, 4), QPointF(27, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(kIconGrey);
        // A 2 by 3 grid of day dots, 4 by 3.5 each, 7 px apart across and 6 px down.
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                p.drawRoundedRect(QRectF(11 + c * 7, 21 + r * 6, 4, 3.5), 1, 1);
    });
    save(QStringLiteral("search.png"), 30, 30, [](QPainter &p) {
        p.setPen(stroke(kIconGrey, 3));
        p.drawEllipse(QPointF(13, 13), 8.5, 8.5);
        // The handle starts just past the ring, whose centre line meets the diagonal at about 19.
        p.drawLine(QPointF(19.5, 19.5), QPointF(26, 26));
    });
    save(QStringLiteral("clock.png"), 40, 40, [](QPainter &p) {
        p.setPen(stroke(kIconGrey, 3));
        p.drawEllipse(QPointF(20, 20), 15, 15);
        // The hands are one polyline through the centre, so they meet in a round join.
        p.drawPolyline(QPolygonF({QPointF(20, 11), QPointF(20, 20), QPointF(27, 24)}));
    });
    save(QStringLiteral("top3.png"), 40, 40, [](QPainter &p) {
        // A flame.
        QPainterPath flame;
        flame.moveTo(20, 3);
        flame.cubicTo(30, 12, 34, 20, 32, 27);
        flame.cubicTo(30, 35, 24, 38, 20, 38);
        flame.cubicTo(14, 38, 8, 34, 8, 26);
        flame.cubicTo(8, 19, 13, 16, 14, 10);
        flame.cubicTo(17, 14, 18, 17, 18, 20);
        flame.cubicTo(21, 16, 22, 10, 20, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawPath(flame);
        p.setBrush(QColor(0xF7, 0xC0, 0x00));
        // A yellow core over the lower part of the red flame.
        p.drawEllipse(QRectF(14, 24, 12, 13));
    });
    save(QStringLiteral("last3.png"), 40, 40, [](QPainter &p) {
        // A snowflake.
        p.setPen(stroke(kBlue, 3));
        // Passes at 0, 60 and 120 degrees draw three lines through the centre, six arms. Each pass
        // moves to the centre again inside save/restore, so the rotations do not add up.
        for (int i = 0; i < 3; ++i) {
            p.save();
            p.translate(20, 20);
            p.rotate(i * 60);
            p.drawLine(QPointF(0, -16), QPointF(0, 16));
            for (int end : {-1, 1}) {
                p.drawLine(QPointF(0, end * 10), QPointF(-5, end * 15));
                p.drawLine(QPointF(0, end * 10), QPointF(5, end * 15));
            }
            p.restore();
        }
    });
}

// The dashboard's and the finance page's coloured icons: a rounded tile of
// the colour with a white glyph.
void tile(
    const QString &name, int size, const QColor &from, const QColor &to, const std::function<void(QPainter &)> &glyph)
{
    // Tiles are drawn in a 96-unit space: at 120 px the scale is 1.25, so the radius becomes 30 px
    // and the stroke 7.5 px. Each glyph starts with a white 6-unit pen and no brush.
    save(name, size, size, [&](QPainter &p) {
        const qreal s = size / 96.0;
        p.scale(s, s);
        QLinearGradient fill(0, 0, 96, 96);
        fill.setColorAt(0, from);
        fill.setColorAt(1, to);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(0, 0, 96, 96), 24, 24);
        p.setPen(stroke(Qt::white, 6));
        p.setBrush(Qt::NoBrush);
        glyph(p);
    });
}

void dashboardIcons()
{
    // Draws a circle and, scaled by its radius r, a V meeting a stem with a bar across. The circle
    // comes first and is filled with the caller's current brush, so a filled coin hides the lines
    // under it.
    const auto yuan = [](QPainter &p, QPointF c, qreal r) {
        p.drawEllipse(c, r, r);
        p.drawPolyline(
            QPolygonF({c + QPointF(-r * 0.4, -r * 0.5), c + QPointF(0, -r * 0.05), c + QPointF(r * 0.4, -r * 0.5)}));
        p.drawLine(c + QPointF(0, -r * 0.05), c + QPointF(0, r * 0.6));
        p.drawLine(c + QPointF(-r * 0.35, r * 0.2), c + QPointF(r * 0.35, r * 0.2));
    };
    tile(QStringLiteral("tf_venue.png"), 120, QColor(0x4C, 0xA0, 0xE0), kBlue, [](QPainter &p) {
        p.drawRoundedRect(QRectF(20, 28, 56, 40), 4, 4);
        p.drawLine(QPointF(48, 28), QPointF(48, 68));
        p.drawEllipse(QPointF(48, 48), 7, 7);
    });
    tile(QStringLiteral("tf_card.png"), 120, QColor(0xFF, 0xB3, 0x4D), QColor(0xF7, 0x74, 0x00), [](QPainter &p) {
        p.drawRoundedRect(QRectF(18, 26, 60, 44), 7, 7);
        p.drawLine(QPointF(18, 40), QPointF(78, 40));
        p.drawLine(QPointF(28, 56), QPointF(44, 56));
    });
    tile(QStringLiteral("tf_control.png"), 120, QColor(0x3F, 0xD1, 0x8C), QColor(0x1E, 0xBD, 0x73), [](QPainter &p) {
        for (int i = 0; i < 3; ++i) {
            const qreal y = 28 + i * 20;
            p.drawLine(QPointF(22, y), QPointF(74, y));
        }
        p.setBrush(QColor(0x1E, 0xBD, 0x73));
        p.drawEllipse(QPointF(36, 28), 6, 6);
        p.drawEllipse(QPointF(60, 48), 6, 6);
        p.drawEllipse(QPointF(42, 68), 6, 6);
    });
    tile(QStringLiteral("card_income.png"), 96, QColor(0x4C, 0xA0, 0xE0), kBlue, [&](QPainter &p) {
        p.drawRoundedRect(QRectF(16, 24, 50, 36), 6, 6);
        p.drawLine(QPointF(16, 36), QPointF(66, 36));
        // Filling the coin with the tile's end colour hides the corner of the card outline behind
        // it.
        p.setBrush(kBlue);
        yuan(p, QPointF(64, 62), 15);
    });
    tile(
        QStringLiteral("booking_income.png"), 96, QColor(0x3F, 0xD1, 0x8C), QColor(0x1E, 0xBD, 0x73), [&](QPainter &p) {
            p.drawRoundedRect(QRectF(16, 22, 46, 42), 6, 6);
            p.drawLine(QPointF(16, 34), QPointF(62, 34));
            p.drawLine(QPointF(28, 16), QPointF(28, 26));
            p.drawLine(QPointF(50, 16), QPointF(50, 26));
            p.setBrush(QColor(0x1E, 0xBD, 0x73));
            yuan(p, QPointF(64, 62), 15);
        });
    tile(QStringLiteral("consume_income.png"), 96, QColor(0xFF, 0xB3, 0x4D), QColor(0xF7, 0x74, 0x00),
        [&](QPainter &p) { yuan(p, QPointF(48, 48), 26); });
    tile(QStringLiteral("return_money.png"), 96, QColor(0xFF, 0x7A, 0x7A), QColor(0xE4, 0x38, 0x37), [&](QPainter &p) {
        // A 300 degree arc leaves a gap at the top, where the polyline adds an arrow head; the
        // inner glyph then gets a thinner 5-unit pen.
        p.drawArc(QRectF(20, 20, 56, 56), 100 * 16, 300 * 16);
        p.drawPolyline(QPolygonF({QPointF(36, 14), QPointF(46, 21), QPointF(38, 30)}));
        p.setPen(stroke(Qt::white, 5));
        p.drawPolyline(QPolygonF({QPointF(40, 38), QPointF(48, 47), QPointF(56, 38)}));
        p.drawLine(QPointF(48, 47), QPointF(48, 60));
        p.drawLine(QPointF(40, 52), QPointF(56, 52));
    });
}

} // namespace

int main(int argc, char *argv[])
{
    // Font loading and text drawing need a QGuiApplication, so it is created before anything else.
    // A missing folder argument ends the run with code 2.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_images OUTPUT_DIR\n");
        return 2;
    }
    g_out = QString::fromLocal8Bit(argv[1]);
    // Creates the folder together with any missing parents.
    QDir().mkpath(g_out);
    // addApplicationFont returns -1 on failure; then, or when the family list is empty, g_family
    // stays empty.
    const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"));
    g_family = id >= 0 ? QFontDatabase::applicationFontFamilies(id).value(0) : QString();

    // g_out and g_family have to be set before this point, because save and boldFont read them.
    // The two logos are 54 and 64 px tall.
    logo(QStringLiteral("nav_logo.png"), 54, Qt::white);
    logo(QStringLiteral("login_logo.png"), 64, kNavy);
    loginBackground();
    sectionIcons();
    avatars();
    smallIcons();
    dashboardIcons();
    return 0;
}
