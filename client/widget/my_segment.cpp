/*
 * Lays out one fixed-size button per title in a row without gaps, and colours the buttons in
 * refresh from ChoiceRow's current index. End segments are CommonButtons with their own border,
 * rounded on the outer side. Each middle segment is a square-cornered button inside a MiddleBox
 * that draws the lines around it. m_buttons and m_boxes share indices, and for end segments both
 * lists hold the button.
 */
#include "widget/my_segment.h"

#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/common_button.h"
#include "widget/kit_accessible.h"
#include "widget/kit_painting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

const QColor kChosenFill = KitTheme::blue;
const QColor kOtherFill = KitTheme::pageArea;
const QColor kOtherLine = KitTheme::line;

// A middle segment's box: lines at the top and bottom, and on the left from
// the third segment on (the first segment's own border separates it from the second).
class MiddleBox : public QWidget {
public:
    MiddleBox(bool leftLine, QWidget *parent = nullptr) : QWidget(parent), m_leftLine(leftLine) { }
    bool hasLeftLine() const { return m_leftLine; }
    void setChosen(bool chosen)
    {
        m_chosen = chosen;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // A chosen box draws its lines in the fill colour, matching the chosen button's border.
        const QColor line = m_chosen ? kChosenFill : kOtherLine;
        painter.fillRect(QRect(0, 0, width(), 1), line);
        painter.fillRect(QRect(0, height() - 1, width(), 1), line);
        if (m_leftLine)
            painter.fillRect(QRect(0, 0, 1, height()), line);
    }

private:
    bool m_leftLine;
    bool m_chosen = false;
};

} // namespace

MySegment::MySegment(Params params, QWidget *parent) : ChoiceRow(std::move(params), parent)
{
    setObjectName(QStringLiteral("mySegment"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const int n = int(m_params.titles.size());
    for (int i = 0; i < n; ++i) {
        const bool first = i == 0;
        // n > 1 keeps a lone segment from counting as last; it is treated as first and gets only
        // its left corners rounded.
        const bool last = i == n - 1 && n > 1;
        CommonButton::Params button;
        button.onPressed = [this, i] { tap(i); };
        auto *text = kitText(m_params.titles.at(i), TextStyles::bodyMedium);
        text->setObjectName(QStringLiteral("segmentText"));
        button.child = text;
        if (first || last) {
            button.width = kSegmentWidth;
            button.height = kSegmentHeight;
            button.showBorder = true;
            button.borderRadius = first ? BorderRadius::left(4) : BorderRadius::right(4);
            auto *segment = new CommonButton(std::move(button));
            segment->setObjectName(QStringLiteral("segment%1").arg(i));
            KitAccessible::describe(segment, QAccessible::RadioButton, [this, i] { return m_current == i; });
            row->addWidget(segment);
            m_buttons.append(segment);
            m_boxes.append(segment);
        } else {
            // With four titles, segment 1 is a box without a left line because segment 0's border
            // lies there, and segment 2 is a box with one.
            auto *box = new MiddleBox(i >= 2);
            box->setObjectName(QStringLiteral("segmentBox%1").arg(i));
            box->setProperty("leftLine", i >= 2);
            box->setFixedSize(kSegmentWidth, kSegmentHeight);
            auto *inside = new QHBoxLayout(box);
            const int left = i >= 2 ? 1 : 0;
            // The 1 px margins keep the button off the box's top and bottom lines and, when it is
            // drawn, the left line.
            inside->setContentsMargins(left, 1, 0, 1);
            button.radius = 0;
            auto *segment = new CommonButton(std::move(button));
            segment->setObjectName(QStringLiteral("segment%1").arg(i));
            KitAccessible::describe(segment, QAccessible::RadioButton, [this, i] { return m_current == i; });
            inside->addWidget(segment);
            row->addWidget(box);
            m_buttons.append(segment);
            m_boxes.append(box);
        }
    }
    // 82 px per segment: three titles give 246 x 30.
    setFixedSize(kSegmentWidth * n, kSegmentHeight);
    refresh();
}

void MySegment::refresh()
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        const bool chosen = i == m_current;
        CommonButton *button = m_buttons[i];
        button->setBackgroundColor(chosen ? kChosenFill : kOtherFill);
        button->setBorderSide(BorderSide {chosen ? kChosenFill : kOtherLine, 1});
        // End segments are not MiddleBoxes, so the cast gives null and their own border shows the
        // state.
        if (auto *box = dynamic_cast<MiddleBox *>(m_boxes[i]))
            box->setChosen(chosen);
        // The label, found by its object name, switches to the on-fill text colour when its
        // segment is chosen.
        if (auto *text = button->findChild<QLabel *>(QStringLiteral("segmentText")))
            applyTextStyle(text, TextStyles::bodyMedium.in(chosen ? KitTheme::textOnFill : KitTheme::text));
    }
}
