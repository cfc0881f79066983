/*
 * Builds a fixed-size row of three parts: a condition select inside a hand-painted frame, a text
 * field with a search icon, and a search button. The select's items, the field's Enter action and
 * the button all call back into the bar. The bar keeps the chosen condition in m_condition.
 * Choosing a condition clears the field's text, shows the condition in the select and makes it the
 * field's placeholder, but it does not search. A search passes only the condition to onSearch; the
 * typed text stays in the text controller the caller supplied.
 */
#include "widget/condition_search_bar.h"

#include "theme/kit_theme.h"
#include "widget/common_button.h"
#include "widget/common_search_bar.h"
#include "widget/common_select_button.h"
#include "widget/common_text_field.h"
#include "widget/kit_painting.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

// The select's frame: lines at the top, the left and the bottom, rounded on
// the left; the text box on its right closes the shape.
class ConditionFrame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the 1-pixel pen on pixel centres at the top, left and bottom.
        // The right side is left unadjusted because the path stays open there.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, 0, -0.5);
        QPainterPath path;
        const qreal radius = 4;
        // The path starts and ends one pixel past the right edge, so the top and bottom lines run
        // into the text box. The two arcs round only the top-left and bottom-left corners.
        path.moveTo(r.right() + 1, r.top());
        path.lineTo(r.left() + radius, r.top());
        path.arcTo(QRectF(r.left(), r.top(), 2 * radius, 2 * radius), 90, 90);
        path.lineTo(r.left(), r.bottom() - radius);
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * radius, 2 * radius, 2 * radius), 180, 90);
        path.lineTo(r.right() + 1, r.bottom());
        painter.setPen(QPen(KitTheme::line, 1));
        painter.drawPath(path);
    }
};

} // namespace

ConditionSearchBar::ConditionSearchBar(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("conditionSearchBar"));
    // With an empty list the condition is a null string: the select shows its placeholder and the
    // field's placeholder is empty.
    m_condition = m_params.conditions.isEmpty() ? QString() : m_params.conditions.first();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *frame = new ConditionFrame;
    frame->setObjectName(QStringLiteral("conditionFrame"));
    // The frame is one pixel wider than the 90-pixel select, which is moved to x = 1. This leaves
    // the frame's left line visible beside the select.
    frame->setFixedSize(91, 30);
    QList<SelectItem> items;
    for (const QString &condition : std::as_const(m_params.conditions))
        items.append(SelectItem {condition, condition, [this, condition] { chooseCondition(condition); }});
    CommonSelectButton::Params select;
    select.width = 90;
    select.height = 30;
    select.value = m_condition;
    select.fontSize = 12;
    select.placeholder = QStringLiteral("请选择");
    select.items = items;
    select.squareRight = true;
    m_select = new CommonSelectButton(std::move(select), frame);
    m_select->setObjectName(QStringLiteral("conditionSelect"));
    // No text stands beside it: it is called by what it decides, and the box
    // after it by the condition it searches for (its hint).
    m_select->setLabel(QStringLiteral("查询条件"));
    m_select->move(1, 0);
    layout->addWidget(frame);

    CommonTextField::Params field;
    // The field shares the caller's controller, so the text typed in the bar is read from that
    // controller.
    field.textController = m_params.textController;
    field.placeholder = m_condition;
    field.showSearchIcon = true;
    field.onSubmit = [this] { search(); };
    field.squareLeft = true;
    field.width = m_params.width;
    field.height = 30;
    m_field = new CommonTextField(std::move(field));
    m_field->setObjectName(QStringLiteral("conditionField"));
    layout->addWidget(m_field);

    layout->addSpacing(10);
    m_button = makeSearchButton([this] { search(); });
    layout->addWidget(m_button);
    // The size is fixed at the layout's hint: the 91-pixel frame, plus the field width, plus 10
    // pixels of spacing, plus the button.
    setFixedSize(sizeHint());
}

void ConditionSearchBar::chooseCondition(const QString &condition)
{
    m_condition = condition;
    // The text is cleared only when the field has a controller. Clearing does not start a search.
    if (m_field->textController())
        m_field->textController()->setText(QString());
    m_select->setValue(m_condition);
    m_field->setPlaceholder(m_condition);
}

void ConditionSearchBar::search()
{
    if (m_params.onSearch)
        m_params.onSearch(m_condition);
}
