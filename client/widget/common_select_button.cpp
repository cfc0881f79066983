/*
 * Implements the select face as a CommonButton whose child row holds an optional leading image, an
 * elided text and a chevron. Whether it drops down depends only on whether `items` is set. If it
 * is, a click opens a KitPopupList built from the items; if not, a click runs `onTap`. Every
 * change of value, label or items goes through refreshFace, which rewrites the text, its colour,
 * the accessible name and the enabled state.
 */
#include "widget/common_select_button.h"

#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/common_button.h"
#include "widget/kit_accessible.h"
#include "widget/kit_painting.h"
#include "widget/kit_popup_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

const QColor kBorder = KitTheme::line;

} // namespace

SelectItem buttonItem(std::function<void(const QString &)> target, const QString &label, std::function<void()> onSelect)
{
    // The label is copied into the action and serves as both the shown text and the value.
    // `target` runs before `onSelect`, and either may be empty.
    return SelectItem {label, label, [target = std::move(target), label, onSelect = std::move(onSelect)] {
                           if (target)
                               target(label);
                           if (onSelect)
                               onSelect();
                       }};
}

CommonSelectButton::CommonSelectButton(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("commonSelectButton"));
    setFixedSize(m_params.width, m_params.height);

    auto *row = new QWidget;
    // The row lets mouse events through, so presses on the text or chevron land on the face button
    // that holds it.
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(10, 0, 10, 0);
    rowLayout->setSpacing(6);
    if (m_params.leadingImage && !m_params.leadingImage->isNull()) {
        auto *image = new QLabel;
        image->setObjectName(QStringLiteral("selectLeadingImage"));
        // The image is only ever shrunk. A 40-pixel-high image becomes 16 high, while a 12-pixel
        // one keeps its 12.
        const QPixmap pixmap = m_params.leadingImage->scaledToHeight(
            qMin(16, m_params.leadingImage->height()), Qt::SmoothTransformation);
        image->setPixmap(pixmap);
        rowLayout->addWidget(image);
    }
    m_text = new ElidedLabel;
    m_text->setObjectName(QStringLiteral("selectFaceText"));
    m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    rowLayout->addWidget(m_text, 1);
    const int chevronSize = isDropDown() ? 8 : 9;
    m_chevron = new KitGlyph(KitGlyph::Kind::ChevronDown, chevronSize, KitTheme::textMuted);
    m_chevron->setObjectName(QStringLiteral("selectChevron"));
    rowLayout->addWidget(m_chevron);

    CommonButton::Params face;
    face.height = m_params.height;
    face.child = row;
    face.backgroundColor = m_params.backgroundColor;
    // With squareRight the face has no border and only its left corners are rounded.
    face.showBorder = !m_params.squareRight;
    face.borderSide = BorderSide {kBorder, 1};
    face.radius = 4;
    if (m_params.squareRight)
        face.borderRadius = BorderRadius::left(4);
    // In action mode without an action the face is inert: no highlight, no click.
    if (isDropDown() || m_params.onTap) {
        // Whether the face is clickable is decided once, here. A select made with neither items
        // nor onTap stays inert even if setItems gives it items later. The branch inside is
        // checked again at each click.
        face.onPressed = [this] {
            if (isDropDown())
                openMenu();
            else if (m_params.onTap)
                m_params.onTap();
        };
    }
    m_face = new CommonButton(std::move(face), this);
    m_face->setObjectName(QStringLiteral("selectFace"));
    // A select that opens a list or a picker of its own is a combo box with
    // the entry it shows as its value.
    if (isDropDown() || m_params.onTap)
        KitAccessible::describe(m_face, QAccessible::ComboBox);
    // The value is read when it is asked for, so it follows every later setValue.
    KitAccessible::tellValue(m_face, [this] { return m_params.value; });
    setCursor(Qt::PointingHandCursor);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_face);
    // Runs last because it needs m_text and m_face to exist.
    refreshFace();
}

QString CommonSelectButton::faceText() const
{
    return m_params.value.isEmpty() ? m_params.placeholder : m_params.value;
}

QColor CommonSelectButton::faceTextColor() const
{
    if (m_params.value.isEmpty())
        return KitTheme::textMuted;
    // The go-to-setup entry is drawn in the link colour, unlike ordinary values.
    if (m_params.value == kGoToSetUp)
        return KitTheme::setUpLink;
    return KitTheme::text;
}

void CommonSelectButton::setValue(const QString &value)
{
    // The face is refreshed in either case, but assistive technology is told of a change only when
    // the value really differs.
    const bool changed = value != m_params.value;
    m_params.value = value;
    refreshFace();
    if (changed)
        KitAccessible::notifyValueChanged(m_face);
}

void CommonSelectButton::setLabel(const QString &label)
{
    m_label = label;
    refreshFace();
}

QString CommonSelectButton::accessibleLabel() const
{
    if (!m_label.isEmpty())
        return m_label;
    // Fallback order: the label first, then the placeholder, and the value only when both are
    // empty.
    return m_params.placeholder.isEmpty() ? m_params.value : m_params.placeholder;
}

void CommonSelectButton::setItems(std::optional<QList<SelectItem>> items)
{
    m_params.items = std::move(items);
    refreshFace();
}

void CommonSelectButton::refreshFace()
{
    m_text->setText(faceText());
    applyTextStyle(m_text, TextStyles::bodyMedium.sized(qreal(m_params.fontSize)).in(faceTextColor()));
    m_text->update();
    m_face->setAccessibleName(accessibleLabel());
    // An empty list cannot be opened.
    setEnabled(!isDropDown() || !m_params.items->isEmpty());
}

void CommonSelectButton::openMenu()
{
    if (!m_params.items || m_params.items->isEmpty())
        return;
    QList<KitPopupList::Entry> entries;
    for (const SelectItem &item : std::as_const(*m_params.items))
        entries.append({item.label, item.onChosen, item.value == m_params.value});
    KitPopupList::Options options;
    options.look.text = TextStyles::bodyMedium;
    options.objectName = QStringLiteral("selectMenu");
    options.accessibleName = accessibleLabel();
    // m_popup is a QPointer, so popup() returns nullptr once the list has been destroyed.
    m_popup = KitPopupList::open(this, std::move(entries), options);
    // A drop-down that also has onTap runs it right after opening its list.
    if (m_params.onTap)
        m_params.onTap();
}
