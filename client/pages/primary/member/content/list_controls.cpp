#include "pages/primary/member/content/list_controls.h"

#include "pages/primary/member/member_controller.h"
#include "widget/paginator.h"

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
    auto *pager = new Paginator({.total = int(list.total()),
        .onPageChange = [&list](int page) { list.pager.setPage(page); },
        .currentPage = list.pagerIndex()});
    pager->setObjectName(objectName);
    QObject::connect(c, rowsTold, pager, [&list, pager] { pager->setTotal(int(list.total())); });
    QObject::connect(c, pageTold, pager, &Paginator::setCurrentPage);
    return pager;
}
