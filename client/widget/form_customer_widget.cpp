#include "widget/form_customer_widget.h"

namespace {
FormRow::Frame frameOf(const FormCustomerWidget::Params &p)
{
    FormRow::Frame frame;
    frame.label = p.label;
    frame.labelWidth = p.labelWidth;
    frame.required = p.required;
    frame.bottomSpace = p.bottomSpace;
    frame.showHelp = p.showHelp;
    frame.reserveHelpSpace = p.reserveHelpSpace;
    frame.onHelpTap = p.onHelpTap;
    frame.crossAxisAlignment = p.crossAxisAlignment;
    return frame;
}
} // namespace

FormCustomerWidget::FormCustomerWidget(Params params, QWidget *parent) : FormRow(frameOf(params), parent)
{
    setObjectName(QStringLiteral("formCustomerWidget"));
    for (QWidget *child : std::as_const(params.children))
        addPart(child);
    finish();
}
