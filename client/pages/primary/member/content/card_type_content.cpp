/*
 * Builds the card-types tab: the filter row with the kind and status selects, the name search and
 * the add button, then the card-type table and its page bar. Select changes reach the controller
 * as labels, and cardTypeFilterLabelsChanged sets both selects back to the labels the list holds,
 * so they show the controller's filter. The search bar edits the list's searchInput, which
 * cardTypeListQuery sends as the name searched for.
 */
#include "pages/primary/member/content/card_type_content.h"

#include "pages/primary/member/card_type_logic.h"
#include "pages/primary/member/content/card_type_table.h"
#include "pages/primary/member/content/list_controls.h"
#include "pages/primary/member/member_controller.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/common_button.h"
#include "widget/common_search_bar.h"
#include "widget/common_select_button.h"
#include "widget/kit_painting.h"
#include "widget/paginator.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kSelectWidth = 120;

// The filter row, left to right: kind, status, the name search and, at the
// right end, "新增卡种".
QWidget *buildOperateRow(MemberController *c)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("cardTypeOperateRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    // Starts from the list's chosen label, which is empty before any choice, so the placeholder
    // shows.
    auto *kind = new CommonSelectButton({.width = kSelectWidth,
        .value = c->cardTypes().filter().kind.label,
        .placeholder = QStringLiteral("卡种"),
        .items = filterItems(cardKindChoices(), [c](const QString &label) { c->chooseCardKind(label); })});
    kind->setObjectName(QStringLiteral("cardKindSelect"));
    auto *status = new CommonSelectButton({.width = kSelectWidth,
        .value = c->cardTypes().filter().status.label,
        .placeholder = QStringLiteral("状态"),
        .items = filterItems(cardTypeStatusChoices(), [c](const QString &label) { c->chooseCardTypeStatus(label); })});
    status->setObjectName(QStringLiteral("cardTypeStatusSelect"));
    // The row is the connection's context, so the connection ends with the row and the selects it
    // captures.
    QObject::connect(c, &MemberController::cardTypeFilterLabelsChanged, row, [c, kind, status] {
        kind->setValue(c->cardTypes().filter().kind.label);
        status->setValue(c->cardTypes().filter().status.label);
    });

    // The text passed to onSearch is dropped: the controller reads the list's searchInput, which
    // this bar edits.
    auto *search = new CommonSearchBar({.placeholder = QStringLiteral("卡种名称"),
        .onSearch = [c](const QString &) { c->searchCardTypes(); },
        .textController = &c->cardTypes().searchInput});
    search->setObjectName(QStringLiteral("cardTypeSearch"));

    CommonButton::Params add;
    add.width = 100;
    add.height = 30;
    // Only opens the add drawer; nothing is sent until that drawer's form is.
    add.onPressed = [c] { c->openDrawer(MemberController::AddCardTypeDrawer); };
    add.child = kitText(QStringLiteral("新增卡种"), TextStyles::bodyMedium.in(KitTheme::textOnFill));
    add.backgroundColor = KitTheme::blue;
    auto *addButton = new CommonButton(std::move(add));
    addButton->setObjectName(QStringLiteral("addCardTypeButton"));

    layout->addWidget(kind);
    layout->addWidget(status);
    layout->addWidget(search);
    // The stretch pushes the add button to the right end of the row.
    layout->addStretch(1);
    layout->addWidget(addButton);
    return row;
}

} // namespace

QWidget *buildCardTypeContent(MemberController *c)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("cardTypeContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 10);
    column->setSpacing(15);

    column->addWidget(buildOperateRow(c));

    auto *table = new CardTypeTable(c);
    column->addWidget(table, 1);

    // The page bar follows cardTypeRowsChanged, the same signal the table's model takes whole
    // pages from.
    column->addWidget(listPaginator(c, c->cardTypes(), &MemberController::cardTypeRowsChanged,
        &MemberController::cardTypePagerIndexChanged, QStringLiteral("cardTypePaginator")));
    return content;
}
