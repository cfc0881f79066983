#include "widget/form_row.h"

#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/gesture_tool.h"
#include "widget/kit_painting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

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
    column->addWidget(rowWidget, 0, Qt::AlignLeft | Qt::AlignTop);
    if (m_frame.bottomSpace)
        column->addSpacing(kBottomSpace);

    m_labelColumn = new QWidget;
    m_labelColumn->setObjectName(QStringLiteral("formLabelColumn"));
    m_labelColumn->setFixedWidth(m_frame.labelWidth);
    auto *labelLayout = new QHBoxLayout(m_labelColumn);
    labelLayout->setContentsMargins(0, 0, 0, 0);
    labelLayout->setSpacing(0);
    labelLayout->addStretch(1);
    auto *label = kitText(m_frame.label, m_frame.labelStyle);
    label->setObjectName(QStringLiteral("formLabel"));
    labelLayout->addWidget(label);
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
        GestureTool::wrap(help, [onHelpTap = m_frame.onHelpTap] {
            if (onHelpTap)
                onHelpTap();
        });
        m_help = help;
        m_row->addSpacing(4);
        m_row->addWidget(help, 0, m_frame.crossAxisAlignment);
    }
    if (m_frame.reserveHelpSpace) {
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
    m_row->addStretch(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}
