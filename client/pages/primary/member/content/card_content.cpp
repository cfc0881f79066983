/*
 * Builds the cards tab: a filter row, the card table and a page bar, all bound to the controller's
 * card list. The selects and the date range start from the list's current labels and dates and
 * hand each change to the controller. Whenever the controller emits cardFilterLabelsChanged they
 * are set again from the list, so they show the filter the controller holds.
 */
#include "pages/primary/member/content/card_content.h"

#include "pages/primary/member/card_logic.h"
#include "pages/primary/member/content/card_table.h"
#include "pages/primary/member/content/list_controls.h"
#include "pages/primary/member/member_controller.h"
#include "widget/common_button.h"
#include "widget/common_select_button.h"
#include "widget/common_select_options.h"
#include "widget/condition_search_bar.h"
#include "widget/paginator.h"
#include "widget/range_date_selector.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int kSelectWidth = 120;
constexpr int kSearchWidth = 150;

// The filter row, left to right: 卡种, 状态, 到期时间 and the condition search.
QWidget *buildOperateRow(MemberController *c)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("cardOperateRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    // The card type picked: its name and id arrive one after the other.
    auto picked = std::make_shared<QPair<QString, QString>>();
    // Called once below for the first entries and also handed to followCardTypes, so the same
    // three callbacks are used wherever the entries are built.
    const auto typeItems = [c, picked] {
        return getAllCardTypeItems([picked](const QString &name) { picked->first = name; },
            [picked](const QString &id) { picked->second = id; },
            [c, picked](const CardTypeModel &) { c->chooseCardTypeFilter(picked->first, picked->second); });
    };
    // Made with its entries (the all-entry before the card types have come),
    // so that it is a drop-down from the start.
    auto *type = new CommonSelectButton({.width = kSelectWidth,
        .value = c->cards().filter().cardType.label,
        .placeholder = QStringLiteral("卡种"),
        .items = typeItems()});
    type->setObjectName(QStringLiteral("cardTypeFilterSelect"));
    followCardTypes(type, typeItems);

    auto *status = new CommonSelectButton({.width = kSelectWidth,
        .value = c->cards().filter().status.label,
        .placeholder = QStringLiteral("状态"),
        .items = filterItems(cardStatusChoices(), [c](const QString &label) { c->chooseCardStatus(label); })});
    status->setObjectName(QStringLiteral("cardStatusSelect"));

    auto *range = new RangeDateSelector({.title = QStringLiteral("到期时间"),
        .startDate = c->cards().startDate(),
        .endDate = c->cards().endDate(),
        .onChanged = [c](const QString &start, const QString &end) { c->setCardExpireRange(start, end); }});
    range->setObjectName(QStringLiteral("cardExpireRange"));

    // The row is the connection's context, so the connection ends when the row and the widgets it
    // captures are destroyed.
    QObject::connect(c, &MemberController::cardFilterLabelsChanged, row, [c, type, status, range] {
        type->setValue(c->cards().filter().cardType.label);
        status->setValue(c->cards().filter().status.label);
        range->setDates(c->cards().startDate(), c->cards().endDate());
    });

    // The text controller points into the controller's card list, so the condition typed is kept
    // there and not only in the widget.
    auto *search = new ConditionSearchBar({.onSearch = [c](const QString &condition) { c->searchCards(condition); },
        .textController = &c->cards().searchInput,
        .width = kSearchWidth});
    search->setObjectName(QStringLiteral("cardSearch"));

    layout->addWidget(type);
    layout->addWidget(status);
    layout->addWidget(range);
    layout->addWidget(search);
    // The stretch after the search keeps the filter controls packed at the left.
    layout->addStretch(1);
    return row;
}

} // namespace

QWidget *buildCardContent(MemberController *c)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("cardContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 10);
    column->setSpacing(15);

    column->addWidget(buildOperateRow(c));

    auto *table = new CardTable(c);
    // Stretch factor 1 gives the table all spare height, keeping the page bar at the bottom.
    column->addWidget(table, 1);

    // The page bar follows cardListChanged and cardPagerIndexChanged, the same list signal the
    // table's model follows.
    column->addWidget(listPaginator(c, c->cards(), &MemberController::cardListChanged,
        &MemberController::cardPagerIndexChanged, QStringLiteral("cardPaginator")));
    return content;
}
