/*
 * Paints the cells of a RecordTableView from model roles and a RecordTableLook. Each cell gets its
 * row's ground and lines first. Then it gets either its controls (a switch, a radio mark or a row
 * of links) or its text, tag or avatar, and last its slice of the row's focus ring. controlRects
 * works out the controls' places, and paintControls draws into exactly those rects; the unnamed
 * helpers hold the measuring and drawing both need.
 */
#include "widget/record_delegate.h"

#include "theme/kit_theme.h"
#include "theme/table_theme.h"
#include "widget/kit_focus.h"
#include "widget/kit_painting.h"
#include "widget/radio_group.h"
#include "widget/record_table_view.h"
#include "widget/round_avatar.h"
#include "widget/toggle_switch.h"

#include <QPainter>
#include <QTextLayout>

namespace {

constexpr int kAvatarGap = 8;
constexpr int kTagMinimumWidth = 40;
constexpr int kTagHeight = 20;
constexpr int kTagPadding = 6;
constexpr int kTagRadius = 3;
constexpr int kRingPadding = 4;
constexpr int kRingRadius = 4;
// A radio mark's ring follows the corners of the kit's radio choice.
constexpr int kRadioRingRadius = 2;

// The size a QLabel showing `text` in `font` asks for.
QSize labelSize(const QFont &font, const QString &text)
{
    // Measured inside a 2000-pixel square so ordinary text is not cut off; line breaks in the text
    // add lines to the height.
    return QFontMetrics(font).boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, text).size();
}

// `size` centred in `area` as a box layout centres a widget.
QRect centred(const QRect &area, const QSize &size)
{
    // Integer halving leaves an odd pixel on the right and bottom: a 14-pixel size in a 51-pixel
    // area sits 18 pixels from the left and 19 from the right.
    return QRect(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2,
        size.width(), size.height());
}

// The lines `text` shows within `width`: broken where it breaks, wrapped at
// word boundaries (anywhere in a word wider than the line), and at most
// `most` of them, the last one ending in an ellipsis when more is left.
QStringList wrappedLines(const QString &text, const QFont &font, int width, int most)
{
    QStringList lines;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Paragraphs stop being laid out once `most` lines are held; with `most` zero or less, the
    // list stays empty.
    for (qsizetype p = 0; p < paragraphs.size() && lines.size() < most; ++p) {
        QTextLayout layout(paragraphs.at(p), font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // The joined rest begins with paragraph p, so textStart, counted within that
            // paragraph, indexes it too. With `most` 2 and text "one\ntwo three", "one" is the
            // first line and the second is "two three", cut with an ellipsis if wider than
            // `width`.
            if (lines.size() == most - 1) {
                // The last line shown takes all that is left, cut to fit.
                const QString rest = paragraphs.mid(p).join(QLatin1Char(' ')).mid(line.textStart());
                lines.append(QFontMetrics(font).elidedText(rest, Qt::ElideRight, width));
                break;
            }
            lines.append(paragraphs.at(p).mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    return lines;
}

CellTone toneOf(const QVariant &value, CellTone fallback)
{
    // A missing role gives the fallback; any stored integer becomes a tone, including ones no case
    // of toneColor names.
    return value.isValid() ? CellTone(value.toInt()) : fallback;
}

void paintSwitch(QPainter *painter, const QRect &rect, bool on)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setPen(Qt::NoPen);
    painter->setBrush(on ? KitTheme::blue : TableTheme::switchOffTrack);
    // A corner radius of half the height makes a pill.
    painter->drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const qreal inset = 2;
    // The knob's diameter is the track height less two insets: a 20-pixel rect gives a 19-pixel
    // track and a 15-pixel knob, which sits at the right end when on.
    const qreal knob = track.height() - 2 * inset;
    const qreal x = on ? track.right() - inset - knob : track.left() + inset;
    painter->setBrush(TableTheme::switchKnob);
    painter->drawEllipse(QRectF(x, track.top() + inset, knob, knob));
    painter->restore();
}

void paintTag(QPainter *painter, const QRect &cell, const QString &text, const QColor &color)
{
    const QFont font = TextStyles::caption.font();
    // The tag is at least 40 wide, or else the text plus 6 on either side; it is 20 high and
    // centred on the cell's centre point.
    const int width = qMax(kTagMinimumWidth, QFontMetrics(font).horizontalAdvance(text) + 2 * kTagPadding);
    const QRect tag(cell.center().x() - width / 2, cell.center().y() - kTagHeight / 2, width, kTagHeight);
    QColor fill = color;
    // The fill is the tone's colour made mostly transparent, under a solid one-pixel outline of
    // the same colour.
    fill.setAlpha(0x1A);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(color, 1));
    painter->setBrush(fill);
    painter->drawRoundedRect(QRectF(tag).adjusted(0.5, 0.5, -0.5, -0.5), kTagRadius, kTagRadius);
    painter->setFont(font);
    painter->drawText(tag, Qt::AlignCenter, text);
    painter->restore();
}

void paintRing(QPainter *painter, const QRectF &rect, qreal radius)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    // The path is inset by half the pen width so the whole stroke lands inside `rect`.
    const qreal half = KitTheme::focusRingWidth / 2.0;
    painter->setPen(QPen(KitTheme::focusRing, KitTheme::focusRingWidth));
    painter->drawPath(KitPaint::roundedRect(rect.adjusted(half, half, -half, -half), BorderRadius::all(radius)));
    painter->restore();
}

} // namespace

RecordDelegate::RecordDelegate(RecordTableLook look, QObject *parent) : QStyledItemDelegate(parent), m_look(look) { }

QColor RecordDelegate::toneColor(CellTone tone)
{
    // Unpaid and Ordinary, and any value outside these cases, fall through to the text colour.
    switch (tone) {
    case CellTone::Link:
        return KitTheme::blue;
    case CellTone::Paid:
        return TableTheme::paid;
    case CellTone::Cancelled:
        return KitTheme::tabBlue;
    case CellTone::Remove:
        return TableTheme::removeLink;
    case CellTone::Danger:
        return KitTheme::error;
    case CellTone::Holder:
        return KitTheme::searchButton;
    case CellTone::Unpaid:
    case CellTone::Ordinary:
        break;
    }
    return KitTheme::text;
}

QList<QRect> RecordDelegate::controlRects(const QModelIndex &index, const QRect &cell) const
{
    // Controls are centred above the row's bottom line.
    const QRect area = cell.adjusted(0, 0, 0, -1);
    // Checks run switch, then radio, then links, so a cell holding more than one of these roles
    // shows only the first.
    if (index.data(RecordTableModel::SwitchRole).isValid())
        return {centred(area, QSize(ToggleSwitch::kWidth, ToggleSwitch::kHeight))};
    // Where a label-less radio choice sits when a layout centres it.
    if (index.data(RecordTableModel::RadioRole).isValid())
        return {centred(area, RadioChoice::sizeFor(QString()))};
    const QStringList actions = index.data(RecordTableModel::ActionsRole).toStringList();
    if (actions.isEmpty())
        return {};
    const QFont font = m_look.link.font();
    // A positive linkHeight makes fixed-height buttons; otherwise each link's rect fills the
    // area's height.
    const int height = m_look.linkHeight > 0 ? m_look.linkHeight : area.height();
    QList<int> widths;
    int total = m_look.linkSpacing * int(actions.size() - 1);
    for (const QString &action : actions) {
        // Each link is as wide as its label or linkMinimumWidth, whichever is more.
        widths.append(qMax(m_look.linkMinimumWidth, labelSize(font, action).width()));
        total += widths.last();
    }
    // Sets where the odd pixel of leftover width goes. With 100 pixels and links totalling 51,
    // oddPixelRight starts them at 24 (25 left over on the right); otherwise they start at 25 (24
    // on the right).
    int x = area.left() + (area.width() - total + (m_look.oddPixelRight ? 0 : 1)) / 2;
    const int top = area.top() + (area.height() - height) / 2;
    QList<QRect> rects;
    for (int width : std::as_const(widths)) {
        rects.append(QRect(x, top, width, height));
        x += width + m_look.linkSpacing;
    }
    return rects;
}

void RecordDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const QRect cell = option.rect;
    const auto *view = qobject_cast<const RecordTableView *>(option.widget);
    // Hover comes only from a RecordTableView; in any other widget, no row counts as hovered.
    const bool hovered = view && view->hoveredRow() == index.row();
    const bool chosen = option.state & QStyle::State_Selected;
    painter->fillRect(cell, chosen || hovered ? KitTheme::rowChosen : m_look.rowColor);
    // The row's lines: at its foot, and down the table's two outer edges.
    if (m_look.rowLines) {
        // The line takes the cell's bottom pixel. This is why control areas, and text areas when
        // textAboveLine is set, stop one pixel above it.
        painter->fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), KitTheme::line);
        if (index.column() == 0)
            painter->fillRect(QRect(cell.left(), cell.top(), 1, cell.height()), KitTheme::line);
        if (index.column() == index.model()->columnCount() - 1)
            painter->fillRect(QRect(cell.right(), cell.top(), 1, cell.height()), KitTheme::line);
    }
    // A cell shows its controls or its text, not both.
    if (!paintControls(painter, option, index))
        paintText(painter, cell, index);

    // The row itself has the keyboard: a ring round the whole row, drawn cell by cell.
    if (view && KitFocus::showsRing(view) && view->focusedRow() == index.row() && !view->focusedControl().isValid()) {
        // The row's rect runs from the first column's top-left to the last column's bottom-right.
        const QRect row(view->visualRect(index.siblingAtColumn(0)).topLeft(),
            view->visualRect(index.siblingAtColumn(index.model()->columnCount() - 1)).bottomRight());
        // Each cell clips the ring to itself, so the pieces drawn by all the row's cells join into
        // one ring.
        painter->setClipRect(cell);
        paintRing(painter, QRectF(row.adjusted(1, 1, -1, -1)), kRingRadius);
    }
    painter->restore();
}

void RecordDelegate::paintText(QPainter *painter, const QRect &cell, const QModelIndex &index) const
{
    const auto tone = toneOf(index.data(RecordTableModel::ToneRole), CellTone::Ordinary);
    const QVariant tag = index.data(RecordTableModel::TagRole);
    // A tag wins over an avatar and over plain text.
    if (tag.isValid()) {
        paintTag(painter, cell, tag.toString(), toneColor(tone));
        return;
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect row = m_look.textAboveLine ? cell.adjusted(0, 0, 0, -1) : cell;
    const QVariant icon = index.data(RecordTableModel::IconRole);
    if (icon.isValid()) {
        paintAvatarText(painter, row, icon.toString(), text, toneColor(tone));
        return;
    }
    const QVariant secondLine = index.data(RecordTableModel::SecondLineRole);
    // An empty cell with no second line draws nothing beyond its ground and lines.
    if (text.isEmpty() && !secondLine.isValid())
        return;
    const QFont font = m_look.text.font();
    painter->setFont(font);
    painter->setPen(toneColor(tone));
    const QRect area = row.adjusted(m_look.cellPadding, 0, -m_look.cellPadding, 0);
    const QFontMetrics metrics(font);
    // A line limit wins over a second line.
    if (const QVariant lines = index.data(RecordTableModel::LinesRole); lines.isValid()) {
        // The lines as one block in the middle, each line centred in it.
        const QString shown = wrappedLines(text, font, area.width(), lines.toInt()).join(QLatin1Char('\n'));
        const int flags = Qt::AlignCenter | Qt::TextWordWrap;
        // The joined lines are measured with the same flags they are drawn with, so the block can
        // be centred; the clip keeps any overflow within the cell.
        const int height = metrics.boundingRect(QRect(0, 0, area.width(), area.height()), flags, shown).height();
        painter->setClipRect(cell);
        painter->drawText(
            QRect(area.left(), area.top() + (area.height() - height) / 2, area.width(), height), flags, shown);
    } else if (secondLine.isValid()) {
        // Each line on its own, the pair centred in the row.
        const int lineHeight = metrics.height();
        // Two lines and a 2-pixel gap are centred: a 50-pixel area with 17-pixel lines puts the
        // first line at 7 and the second at 26.
        const int top = area.top() + (area.height() - 2 * lineHeight - 2) / 2;
        painter->drawText(QRect(area.left(), top, area.width(), lineHeight), Qt::AlignCenter,
            metrics.elidedText(text, Qt::ElideRight, area.width()));
        painter->drawText(QRect(area.left(), top + lineHeight + 2, area.width(), lineHeight), Qt::AlignCenter,
            metrics.elidedText(secondLine.toString(), Qt::ElideRight, area.width()));
    } else {
        painter->drawText(area, Qt::AlignCenter, metrics.elidedText(text, Qt::ElideRight, area.width()));
    }
}

void RecordDelegate::paintAvatarText(
    QPainter *painter, const QRect &row, const QString &icon, const QString &text, const QColor &color) const
{
    const QFont font = m_look.avatarText.font();
    const int side = m_look.avatarSize;
    // By default, the avatar sits avatarLeft into the row, centred vertically, and the text starts
    // kAvatarGap after it, left-aligned.
    QRect avatar(row.left() + m_look.avatarLeft, row.top() + (row.height() - side) / 2, side, side);
    QRect area(avatar.right() + kAvatarGap, row.top(), row.right() - avatar.right() - m_look.avatarTextRightPadding,
        row.height());
    if (m_look.avatarCentred) {
        // The avatar and its text in the middle, the odd pixel on their left,
        // as a row of them between two stretches lays them out.
        const int width = labelSize(font, text).width();
        // A 200-pixel row with a 24-pixel avatar, the 8-pixel gap and 60-pixel text leaves 108
        // pixels, so the pair starts 54 in. The +1 leaves an odd pixel on the left, and qMax keeps
        // wide text from pushing the avatar past the row's left edge.
        const int left = row.left() + qMax(0, (row.width() - side - kAvatarGap - width + 1) / 2);
        const int textLeft = left + side + kAvatarGap;
        // The text width is cut at the row's right edge, and the drawn text is elided to fit it.
        area = QRect(textLeft, row.top(), qMin(width, row.right() + 1 - textLeft), row.height());
        // RoundAvatar::paint centres its circle on QRect::center(), which
        // rounds down: an even circle lands a pixel up and left of the rect
        // given, so the rect goes a pixel down and right of the place.
        avatar.moveTopLeft(QPoint(left + 1, avatar.top() + 1));
    }
    RoundAvatar::paint(painter, avatar, icon);
    painter->setFont(font);
    painter->setPen(color);
    painter->drawText(
        area, Qt::AlignLeft | Qt::AlignVCenter, painter->fontMetrics().elidedText(text, Qt::ElideRight, area.width()));
}

bool RecordDelegate::paintControls(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QList<QRect> rects = controlRects(index, option.rect);
    // With no controls, the caller paints the cell's text instead.
    if (rects.isEmpty())
        return false;
    const auto *view = qobject_cast<const RecordTableView *>(option.widget);
    // With no ring showing, the default control has row -1, which matches no cell, so no ring is
    // drawn.
    const RecordControl focused = view && KitFocus::showsRing(view) ? view->focusedControl() : RecordControl {};
    const bool focusHere = focused.row == index.row() && focused.column == index.column();
    const QVariant on = index.data(RecordTableModel::SwitchRole);
    if (on.isValid()) {
        paintSwitch(painter, rects.first(), on.toBool());
        if (focusHere)
            paintRing(painter, QRectF(rects.first()), ToggleSwitch::kHeight / 2.0);
        return true;
    }
    const QVariant chosen = index.data(RecordTableModel::RadioRole);
    if (chosen.isValid()) {
        // The mark has no label and is never drawn inert here.
        RadioChoice::paint(painter, rects.first(), QString(), chosen.toBool());
        if (focusHere)
            paintRing(painter, QRectF(rects.first()), kRadioRingRadius);
        return true;
    }
    const QStringList actions = index.data(RecordTableModel::ActionsRole).toStringList();
    // Each link takes its own tone by position; a missing entry paints it as a link.
    const QVariantList tones = index.data(RecordTableModel::ActionTonesRole).toList();
    const QFont font = m_look.link.font();
    painter->setFont(font);
    for (qsizetype i = 0; i < actions.size() && i < rects.size(); ++i) {
        const QRect control = rects.at(i);
        // A button's label sits centred in it; a bare link's text sits where
        // a label filling the row puts it, a pixel above the click area's centre.
        const QRect label
            = m_look.linkHeight > 0 ? centred(control, labelSize(font, actions.at(i))) : control.translated(0, -1);
        painter->setPen(toneColor(toneOf(tones.value(i), CellTone::Link)));
        painter->drawText(label, m_look.linkAlignment, actions.at(i));
        if (focusHere && focused.index == i) {
            // The ring is the font height plus 4 above and below, capped at the control's height,
            // and 4 wider on each side: a 17-pixel font gives a 25-pixel ring.
            const int height = qMin(control.height(), QFontMetrics(font).height() + 2 * kRingPadding);
            const QRect ring = m_look.linkHeight > 0
                ? control
                : QRect(control.left() - kRingPadding, control.center().y() - height / 2,
                    control.width() + 2 * kRingPadding, height);
            paintRing(painter, QRectF(ring), kRingRadius);
        }
    }
    return true;
}

QSize RecordDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Every row is rowHeight tall whatever it holds; only the width comes from the base delegate.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_look.rowHeight);
}
