/*
 * Builds a FormRow holding one CommonTextField set up from the text-related Params, followed by
 * the optional unit. finish() comes last so that the row's label names the field it just added.
 */
#include "widget/form_input.h"

FormInput::FormInput(Params params, QWidget *parent) : FormRow(frameOf(params), parent)
{
    setObjectName(QStringLiteral("formInput"));
    CommonTextField::Params field;
    field.textController = params.textController;
    field.enabled = params.enabled;
    field.placeholder = params.placeholder;
    field.inputFormatters = params.inputFormatters;
    field.obscureText = params.obscureText;
    field.showSuffixCounter = params.showSuffixCounter;
    field.width = params.width;
    field.height = params.height;
    field.maxLength = params.maxLength;
    m_field = new CommonTextField(std::move(field));
    m_field->setObjectName(QStringLiteral("formInputField"));
    addPart(m_field);
    addUnit(params.unit);
    finish();
}
