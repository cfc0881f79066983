/*
 * Builds the avatar dialog: a row of AvatarChoice buttons, one per position from 0 to
 * Avatars::kCount - 1, put into a popup by AlertDialogUtil::showPopView. Each button paints its
 * image clipped to a circle, a focus ring when KitFocus::showsRing asks for one, and a blue disc
 * with a tick while marked. A click re-marks every button so that only the clicked one stays
 * marked, then reports the position through onMark. The second callback given to showPopView
 * dismisses the layer, if it still exists, before calling onConfirm.
 */
#include "widget/avatar_dialog.h"

#include "common/avatars.h"
#include "theme/kit_theme.h"
#include "widget/dialog_utils.h"
#include "widget/kit_accessible.h"
#include "widget/kit_focus.h"
#include "widget/kit_painting.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

AvatarChoice::AvatarChoice(int position, QWidget *parent) : QAbstractButton(parent), m_position(position)
{
    setObjectName(QStringLiteral("avatarChoice%1").arg(position));
    setFixedSize(100, 100);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("头像%1").arg(position + 1));
    KitAccessible::expose(this, QAccessible::RadioButton, [this] { click(); });
    KitAccessible::describe(this, QAccessible::RadioButton, [this] { return m_marked; });
}

void AvatarChoice::setMarked(bool marked)
{
    // The click handler sets the mark on every button, so skipping unchanged ones avoids
    // repainting them all.
    if (m_marked == marked)
        return;
    m_marked = marked;
    update();
}

void AvatarChoice::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap image = kitImage(Avatars::imageName(m_position));
    QPainterPath circle;
    // Inset by 2 pixels, so on a 100 x 100 button the image shows as a 96 x 96 circle, inside the
    // ring drawn at a 1-pixel inset.
    circle.addEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
    painter.save();
    painter.setClipPath(circle);
    painter.drawPixmap(rect(), image);
    painter.restore();
    if (KitFocus::showsRing(this)) {
        painter.setPen(QPen(KitTheme::focusRing, KitTheme::focusRingWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    if (!m_marked)
        return;
    // The mark: a blue disc with a white tick over the image's middle.
    const QRectF disc(width() / 2.0 - 22, height() / 2.0 - 22, 44, 44);
    painter.setPen(Qt::NoPen);
    painter.setBrush(KitTheme::blue);
    painter.drawEllipse(disc);
    QPen tick(KitTheme::textOnFill, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(tick);
    const QPointF c = disc.center();
    // Points relative to the disc centre: on a 100 x 100 button the centre is (50, 50), so the
    // stroke runs (39, 51), (47, 59), (62, 42).
    painter.drawPolyline(QPolygonF({c + QPointF(-11, 1), c + QPointF(-3, 9), c + QPointF(12, -8)}));
}

DialogLayer *AvatarDialog::show(QWidget *context, Params params)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("avatarDialog"));
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(30, 20, 30, 20);
    QList<AvatarChoice *> choices;
    for (int position = 0; position < Avatars::kCount; ++position) {
        auto *choice = new AvatarChoice(position);
        // With params.marked outside 0 to kCount - 1, as with the default 10, no button starts
        // marked.
        choice->setMarked(position == params.marked);
        choices.append(choice);
        row->addStretch(1);
        row->addWidget(choice);
    }
    row->addStretch(1);
    for (AvatarChoice *choice : choices) {
        const int position = int(choices.indexOf(choice));
        // The context is content, so the handler goes with the dialog's contents; the copied list
        // points at buttons the layout has made children of content.
        QObject::connect(choice, &QAbstractButton::clicked, content, [choices, position, onMark = params.onMark] {
            for (AvatarChoice *other : choices)
                other->setMarked(other == choices.at(position));
            if (onMark)
                onMark(position);
        });
    }
    // The confirm callback must exist before showPopView returns the layer, so it reads the layer
    // through a shared QPointer filled in afterwards; that pointer turns null if the layer is
    // deleted, so a late confirm skips the dismiss.
    auto layer = std::make_shared<QPointer<DialogLayer>>();
    DialogLayer *dialog = AlertDialogUtil::showPopView(
        content, context, 300, 700, std::move(params.onCancel),
        [layer, onConfirm = std::move(params.onConfirm)] {
            if (*layer)
                (*layer)->dismiss();
            if (onConfirm)
                onConfirm();
        },
        nullptr, QStringLiteral("选择头像"));
    *layer = dialog;
    return dialog;
}
