/*
 * Builds a FormRow from Params and takes each caller child as a part, then finish() labels them.
 */
#include "widget/form_customer_widget.h"

FormCustomerWidget::FormCustomerWidget(Params params, QWidget *parent) : FormRow(frameOf(params), parent)
{
    setObjectName(QStringLiteral("formCustomerWidget"));
    for (QWidget *child : std::as_const(params.children))
        addPart(child);
    finish();
}
