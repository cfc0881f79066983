#include "widget/form_select.h"

namespace {
FormRow::Frame frameOf(const FormSelect::Params &p)
{
    FormRow::Frame frame;
    frame.label = p.label;
    frame.labelWidth = p.labelWidth;
    frame.required = p.required;
    frame.bottomSpace = p.bottomSpace;
    frame.showHelp = p.showHelp;
    frame.reserveHelpSpace = p.reserveHelpSpace;
    frame.onHelpTap = p.onHelpTap;
    return frame;
}
} // namespace

FormSelect::FormSelect(Params params, QWidget *parent) : FormRow(frameOf(params), parent)
{
    setObjectName(QStringLiteral("formSelect"));
    CommonSelectButton::Params select;
    select.width = params.width;
    select.height = params.height;
    select.value = params.value;
    select.fontSize = 12;
    select.placeholder = params.placeholder;
    select.items = params.items;
    select.leadingImage = params.leadingImage;
    select.onTap = params.onTap;
    m_select = new CommonSelectButton(std::move(select));
    m_select->setObjectName(QStringLiteral("formSelectButton"));
    addPart(m_select);
    addUnit(params.unit);
    finish();
}
