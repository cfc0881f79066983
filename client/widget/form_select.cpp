/*
 * Wraps a select button in a labelled form row. It copies the button's size, value, placeholder,
 * items, leading image and tap action out of the row's Params, then adds the button and the unit
 * to the row.
 */
#include "widget/form_select.h"

FormSelect::FormSelect(Params params, QWidget *parent) : FormRow(frameOf(params), parent)
{
    setObjectName(QStringLiteral("formSelect"));
    CommonSelectButton::Params select;
    select.width = params.width;
    select.height = params.height;
    select.value = params.value;
    // The font size is fixed here, whatever the Params hold.
    select.fontSize = 12;
    select.placeholder = params.placeholder;
    select.items = params.items;
    select.leadingImage = params.leadingImage;
    select.onTap = params.onTap;
    m_select = new CommonSelectButton(std::move(select));
    m_select->setObjectName(QStringLiteral("formSelectButton"));
    addPart(m_select);
    addUnit(params.unit);
    // Runs once, after the button and the unit have been added.
    finish();
}
