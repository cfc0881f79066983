#include "pages/primary/member/content/customer_content.h"

#include <QWidget>

QWidget *buildCustomerContent(MemberController *)
{
    // The customers' filters, table and side panel come with their own work;
    // the tab shows an empty page until then.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("customerContent"));
    return content;
}
