#include "pages/primary/member/content/card_content.h"

#include <QWidget>

QWidget *buildCardContent(MemberController *)
{
    // The cards' filters and table come with their own work; the tab shows
    // an empty page until then.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("cardContent"));
    return content;
}
