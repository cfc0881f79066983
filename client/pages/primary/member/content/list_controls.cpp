/*
 * Helpers shared by the member page's lists: the entries of a filter select, a pager bound to one
 * paged list and to two of the controller's signals, and the page's 30-pixel text buttons, filled
 * or outlined.
 */
#include "pages/primary/member/content/list_controls.h"

#include "pages/primary/member/member_controller.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/common_button.h"
#include "widget/kit_painting.h"
#include "widget/paginator.h"

// Entries follow the order of `choices`; only each choice's label is used here, and its value is
// left to whatever `choose` looks up.
QList<SelectItem> filterItems(const QList<FilterChoice> &choices, std::function<void(const QString &)> choose)
{
    QList<SelectItem> items;
    for (const FilterChoice &choice : choices)
        items.append(buttonItem(choose, choice.label));
    return items;
}

Paginator *listPaginator(MemberController *c, PagedListBase &list, void (MemberController::*rowsTold)(),
    void (MemberController::*pageTold)(int), const QString &objectName)
{
    // The pager's callbacks keep a reference to `list`, so the list must outlive the pager.
    auto *pager = new Paginator({.total = int(list.total()),
        .onPageChange = [&list](int page) { list.pager.setPage(page); },
        .currentPage = list.pagerIndex()});
    pager->setObjectName(objectName);
    // The total is read from the list on each rowsTold, while pageTold passes its page straight to
    // setCurrentPage.
    QObject::connect(c, rowsTold, pager, [&list, pager] { pager->setTotal(int(list.total())); });
    QObject::connect(c, pageTold, pager, &Paginator::setCurrentPage);
    return pager;
}

QWidget *memberTextButton(
    const QString &objectName, const QString &text, int width, bool filled, std::function<void()> action)
{
    CommonButton::Params params;
    params.width = width;
    params.height = 30;
    params.onPressed = std::move(action);
    params.child = kitText(text, TextStyles::bodyMedium.in(filled ? KitTheme::textOnFill : KitTheme::text));
    // Filled buttons use blue with no border; the others use the surface colour with a 1-pixel
    // cancelBorder border.
    params.backgroundColor = filled ? KitTheme::blue : KitTheme::surface;
    params.showBorder = !filled;
    params.borderSide = {KitTheme::cancelBorder, 1};
    auto *button = new CommonButton(std::move(params));
    button->setObjectName(objectName);
    return button;
}
