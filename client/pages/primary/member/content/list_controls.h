#pragma once

#include "pages/primary/member/card_type_logic.h"
#include "widget/common_select_button.h"

#include <QList>
#include <QString>

#include <functional>

class MemberController;
class PagedListBase;
class Paginator;
class QWidget;

// The entries of a filter select: one per choice, each handing its label to `choose`.
QList<SelectItem> filterItems(const QList<FilterChoice> &choices, std::function<void(const QString &)> choose);

// The pager under one of the page's lists ("customerPaginator" and so on):
// it shows the list's count and highlighted page as the controller tells
// them (`rowsTold`, `pageTold`), and a page chosen goes to the list's page bar.
Paginator *listPaginator(MemberController *c, PagedListBase &list, void (MemberController::*rowsTold)(),
    void (MemberController::*pageTold)(int), const QString &objectName);

// A 30-pixel text button of the page's rows and side panel, `width` wide:
// filled in blue, or white with a border.
QWidget *memberTextButton(
    const QString &objectName, const QString &text, int width, bool filled, std::function<void()> action);
