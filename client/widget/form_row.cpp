/*
 * Builds the shared form-row layout and ties its label to its fields for assistive technology. The
 * constructor lays out a fixed-width label column, the help icon or a blank of the same size, and
 * a 10 px gap. A subclass then calls addPart, optionally addUnit, and finish, in that order.
 * finish hands the recorded parts to labelFields. labelFields strips the label's trailing marks,
 * collects the kit fields under the parts that have no name yet, names each one, and makes the
 * label the buddy of the first.
 */
#include "widget/form_row.h"

#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/common_button.h"
#include "widget/common_select_button.h"
#include "widget/common_text_field.h"
#include "widget/gesture_tool.h"
#include "widget/kit_accessible.h"
#include "widget/kit_painting.h"
#include "widget/radio_group.h"
#include "widget/toggle_switch.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

bool isField(const QWidget *widget)
{
    // These four kit types are the fields that collectFields looks for and then does not search
    // inside.
    return qobject_cast<const CommonTextField *>(widget) || qobject_cast<const CommonSelectButton *>(widget)
        || qobject_cast<const ToggleSwitch *>(widget) || qobject_cast<const RadioGroup *>(widget);
}

bool isLabelled(const QWidget *field)
{
    // Kit fields count as named by their own label property; any other widget, such as a radio
    // row, counts as named by its accessible name.
    if (const auto *text = qobject_cast<const CommonTextField *>(field))
        return !text->label().isEmpty();
    if (const auto *select = qobject_cast<const CommonSelectButton *>(field))
        return !select->label().isEmpty();
    if (const auto *toggle = qobject_cast<const ToggleSwitch *>(field))
        return !toggle->label().isEmpty();
    return !field->accessibleName().isEmpty();
}

// The fields under `widget` in the order they were made, which is the order
// they stand in, but those a nearer label named; a field's own insides are
// not searched.
void collectFields(QWidget *widget, QList<QWidget *> &fields)
{
    if (isField(widget)) {
        // A field that already has a name is skipped without being searched, so an inner label
        // keeps the fields it named.
        if (!isLabelled(widget))
            fields.append(widget);
        return;
    }
    for (QObject *child : widget->children()) {
        if (child->isWidgetType())
            collectFields(static_cast<QWidget *>(child), fields);
    }
}

// What a field's hint says beyond a bare prompt: "请输入详细地址" says
// "详细地址"; "请输入", "请选择" and "选填（256字符）" say nothing.
QString ownPart(const QWidget *field)
{
    QString hint;
    if (const auto *text = qobject_cast<const CommonTextField *>(field))
        hint = text->params().placeholder;
    else if (const auto *select = qobject_cast<const CommonSelectButton *>(field))
        hint = select->params().placeholder;
    // Only text boxes and selects have a hint; every other field gets an empty string here and is
    // named by the label alone.
    hint = hint.trimmed();
    if (hint.startsWith(QStringLiteral("选填")))
        return {};
    for (const QString &prompt : {QStringLiteral("请输入"), QStringLiteral("请选择")}) {
        if (hint.startsWith(prompt))
            return hint.mid(prompt.size()).trimmed();
    }
    return hint;
}

void nameField(QWidget *field, const QString &name)
{
    if (auto *text = qobject_cast<CommonTextField *>(field)) {
        text->setLabel(name);
    } else if (auto *select = qobject_cast<CommonSelectButton *>(field)) {
        select->setLabel(name);
    } else if (auto *toggle = qobject_cast<ToggleSwitch *>(field)) {
        toggle->setLabel(name);
    } else {
        // A row of radio choices is a group, each choice named by its own text.
        KitAccessible::describe(field, QAccessible::Grouping);
        field->setAccessibleName(name);
    }
}

QWidget *focusTarget(QWidget *field)
{
    // The buddy has to be the widget that really takes focus: the editor inside a text field, the
    // face of a select.
    if (auto *text = qobject_cast<CommonTextField *>(field))
        return text->editor();
    if (auto *select = qobject_cast<CommonSelectButton *>(field))
        return select->face();
    return field;
}

} // namespace

void labelFields(QLabel *label, const QList<QWidget *> &parts)
{
    QString name = label ? KitAccessible::shownText(label).trimmed() : QString();
    // Trailing '*', ':' and full-width '：' are stripped over and over, so "客户信息：*" becomes "客户信息".
    // A null label gives an empty name and returns early.
    while (name.endsWith(QLatin1Char('*')) || name.endsWith(QLatin1Char(':')) || name.endsWith(QChar(0xFF1A)))
        name = name.chopped(1).trimmed();
    if (name.isEmpty())
        return;
    QList<QWidget *> fields;
    for (QWidget *part : parts) {
        if (!part)
            continue;
        // Comparing the count before and after shows whether this part held any unnamed field.
        const qsizetype before = fields.size();
        collectFields(part, fields);
        // A plain holder of what the label is about but no field of its own
        // (the segment rows of a rule, each with its labels; a value shown as
        // text) is a group that the label names.
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(part);
        // Only a plain widget, whose role is Client, is made into a group. A part that is itself
        // some other control keeps its own role.
        if (fields.size() == before && face && face->role() == QAccessible::Client) {
            KitAccessible::describe(part, QAccessible::Grouping);
            part->setAccessibleName(name);
        }
    }
    if (fields.isEmpty())
        return;
    // label is non-null here, because a null label left the name empty and returned above.
    label->setBuddy(focusTarget(fields.first()));
    for (QWidget *field : std::as_const(fields)) {
        // A single field takes the label alone. With several, a hint part that is empty or equal
        // to the label is not added again, so "场馆地址" plus "详细地址" gives "场馆地址 详细地址".
        const QString own = fields.size() > 1 ? ownPart(field) : QString();
        nameField(field, own.isEmpty() || own == name ? name : name + QLatin1Char(' ') + own);
    }
}

FormRow::FormRow(const Frame &frame, QWidget *parent) : QWidget(parent), m_frame(frame)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *rowWidget = new QWidget;
    rowWidget->setObjectName(QStringLiteral("formRowLine"));
    m_row = new QHBoxLayout(rowWidget);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    // Aligned to the left and top, the line keeps its natural width instead of stretching across
    // the column.
    column->addWidget(rowWidget, 0, Qt::AlignLeft | Qt::AlignTop);
    if (m_frame.bottomSpace)
        column->addSpacing(kBottomSpace);

    m_labelColumn = new QWidget;
    m_labelColumn->setObjectName(QStringLiteral("formLabelColumn"));
    // With the same labelWidth, the fields of stacked rows start at the same x.
    m_labelColumn->setFixedWidth(m_frame.labelWidth);
    auto *labelLayout = new QHBoxLayout(m_labelColumn);
    labelLayout->setContentsMargins(0, 0, 0, 0);
    labelLayout->setSpacing(0);
    // The stretch before the label pushes the label and star to the right, against the field.
    labelLayout->addStretch(1);
    m_label = kitText(m_frame.label, m_frame.labelStyle);
    m_label->setObjectName(QStringLiteral("formLabel"));
    labelLayout->addWidget(m_label);
    // The star is always added and, when the row is not required, painted in KitTheme::none, so
    // labels line up whether or not a row is required.
    const QColor starColor = m_frame.required ? KitTheme::required : KitTheme::none;
    auto *star = kitText(QStringLiteral("*"), TextStyles::caption.in(starColor));
    star->setObjectName(QStringLiteral("formStar"));
    star->setProperty("required", m_frame.required);
    m_star = star;
    labelLayout->addWidget(star);
    m_row->addWidget(m_labelColumn, 0, m_frame.crossAxisAlignment);

    if (m_frame.showHelp) {
        auto *help = new KitGlyph(KitGlyph::Kind::Info, kHelpIconSize, KitTheme::textMuted);
        help->setObjectName(QStringLiteral("formHelp"));
        help->setAccessibleName(QStringLiteral("说明"));
        // The callback is copied into the lambda and checked, so a help icon without an onHelpTap
        // does nothing when tapped.
        GestureTool::wrap(help, [onHelpTap = m_frame.onHelpTap] {
            if (onHelpTap)
                onHelpTap();
        });
        m_help = help;
        m_row->addSpacing(4);
        m_row->addWidget(help, 0, m_frame.crossAxisAlignment);
    }
    if (m_frame.reserveHelpSpace) {
        // An invisible glyph of the help icon's size keeps this row's part aligned with rows that
        // do show help.
        auto *spare = new KitGlyph(KitGlyph::Kind::Info, kHelpIconSize, KitTheme::none);
        spare->setObjectName(QStringLiteral("formHelpSpace"));
        m_row->addSpacing(4);
        m_row->addWidget(spare, 0, m_frame.crossAxisAlignment);
    }
    m_row->addSpacing(10);
}

void FormRow::addPart(QWidget *part)
{
    m_row->addWidget(part, 0, m_frame.crossAxisAlignment);
    // Only parts are recorded for labelFields; the unit text is never labelled as a field.
    m_parts.append(part);
}

void FormRow::addUnit(const QString &unit)
{
    if (unit.isEmpty())
        return;
    auto *label = kitText(unit, TextStyles::bodyBold.in(KitTheme::textMuted));
    label->setObjectName(QStringLiteral("formUnit"));
    m_row->addSpacing(10);
    m_row->addWidget(label, 0, m_frame.crossAxisAlignment);
}

void FormRow::finish()
{
    // This must run after every addPart, because labelFields sees only m_parts. The trailing
    // stretch keeps the content on the left, and the fixed vertical policy keeps the row at its
    // layout height.
    labelFields(m_label, m_parts);
    m_row->addStretch(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}
