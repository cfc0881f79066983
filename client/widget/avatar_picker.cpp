/*
 * Builds an inline row of avatar tiles, AvatarPicker::kCount of them, centred by stretches on both
 * sides with 20 pixels between. Each tile loads its image once, then paints it with a rounded
 * focus ring when KitFocus::showsRing asks for one and a blue badge with a tick while marked. A
 * click only reports the tile's index through onMark; the mark changes only when setMarked is
 * called, so the owner decides what is shown as chosen.
 */
#include "widget/avatar_picker.h"

#include "theme/kit_theme.h"
#include "widget/kit_focus.h"
#include "widget/kit_accessible.h"
#include "widget/kit_painting.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

class AvatarTile : public QAbstractButton {
public:
    // Index 0 loads avatar1.png: the image files are numbered from 1.
    explicit AvatarTile(int index) : m_image(kitImage(QStringLiteral("assets/images/avatar%1.png").arg(index + 1)))
    {
        setFixedSize(AvatarPicker::kTileWidth, AvatarPicker::kTileWidth);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QStringLiteral("头像%1").arg(index + 1));
        KitAccessible::expose(this, QAccessible::RadioButton, [this] { click(); });
        KitAccessible::describe(this, QAccessible::RadioButton, [this] { return m_marked; });
    }
    void setMarked(bool marked)
    {
        m_marked = marked;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), m_image);
        if (KitFocus::showsRing(this)) {
            painter.setPen(QPen(KitTheme::blue, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
        }
        if (!m_marked)
            return;
        // The large check mark over the tile's lower right.
        const QRectF badge(width() - 44, height() - 44, 40, 40);
        painter.setPen(Qt::NoPen);
        painter.setBrush(KitTheme::blue);
        painter.drawEllipse(badge);
        QPainterPath tick;
        // With the badge's top left at (L, T), the tick runs (L+10, T+20), (L+17, T+28), (L+31,
        // T+12).
        tick.moveTo(badge.left() + 10, badge.center().y());
        tick.lineTo(badge.left() + 17, badge.bottom() - 12);
        tick.lineTo(badge.right() - 9, badge.top() + 12);
        painter.setPen(QPen(KitTheme::textOnFill, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Return and Enter click the tile too; every other key, Space included, goes to
        // QAbstractButton's own handling.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

private:
    QPixmap m_image;
    bool m_marked = false;
};

} // namespace

AvatarPicker::AvatarPicker(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
    row->addStretch(1);
    for (int i = 0; i < kCount; ++i) {
        auto *tile = new AvatarTile(i);
        tile->setObjectName(QStringLiteral("avatarTile%1").arg(i));
        connect(tile, &QAbstractButton::clicked, this, [this, i] {
            // The tile is not marked here; the owner calls setMarked if the choice is to show.
            if (m_params.onMark)
                m_params.onMark(i);
        });
        m_tiles.append(tile);
        row->addWidget(tile);
    }
    row->addStretch(1);
    // Applied once every tile exists; an index outside 0 to kCount - 1 leaves every tile unmarked.
    setMarked(m_params.marked);
}

void AvatarPicker::setMarked(int index)
{
    // Kept so m_params.marked always holds the index last shown.
    m_params.marked = index;
    // The cast holds because the constructor fills m_tiles only with AvatarTile objects.
    for (int i = 0; i < m_tiles.size(); ++i)
        static_cast<AvatarTile *>(m_tiles.at(i))->setMarked(i == index);
}
