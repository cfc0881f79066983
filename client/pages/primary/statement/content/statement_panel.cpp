/*
 * Builds one statement list's panel from Params: a filter row whose select, date range and search
 * each send their changes to the controller for `which`, above a RecordTable with its pager. The
 * panel reads its filters and rows back from the controller's list. It redraws when the controller
 * signals filtersChanged or rowsChanged for the same list, or clears the account's state. The file
 * also holds the destructive confirmation shared by the statement commands.
 */
#include "pages/primary/statement/content/statement_panel.h"

#include "session/venue_catalogue.h"
#include "widget/condition_search_bar.h"
#include "widget/dialog_utils.h"
#include "widget/range_date_selector.h"
#include "widget/record_table.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <QPointer>

#include <limits>
#include <memory>

StatementPanel::StatementPanel(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    StatementController *controller = m_params.controller;
    const StatementList which = m_params.which;
    // The list's search input and pager controller are handed to the widgets by address, so the
    // widgets edit the list's own state.
    PagedListBase &list = controller->list(which);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *filters = new QHBoxLayout;
    filters->setContentsMargins(0, 0, 0, 0);
    filters->setSpacing(15);
    CommonSelectButton::Params select;
    select.width = kSelectWidth;
    select.height = kSelectHeight;
    select.placeholder = m_params.selectPlaceholder;
    // Both callbacks are optional: without them the select starts with no value and no entries.
    select.value = m_params.selectValue ? m_params.selectValue() : QString();
    select.items = m_params.selectItems ? m_params.selectItems() : QList<SelectItem>();
    m_select = new CommonSelectButton(std::move(select));
    m_select->setObjectName(QStringLiteral("filterSelect"));
    filters->addWidget(m_select);

    RangeDateSelector::Params range;
    range.title = StatementRules::dateLabel(which);
    range.startDate = list.startDate();
    range.endDate = list.endDate();
    range.onChanged
        = [controller, which](const QString &start, const QString &end) { controller->chooseRange(which, start, end); };
    m_range = new RangeDateSelector(std::move(range));
    m_range->setObjectName(QStringLiteral("dateRange"));
    filters->addWidget(m_range);

    ConditionSearchBar::Params search;
    search.textController = &list.searchInput;
    search.width = kSearchWidth;
    search.onSearch = [controller, which](const QString &condition) { controller->search(which, condition); };
    m_search = new ConditionSearchBar(std::move(search));
    filters->addWidget(m_search);
    filters->addStretch(1);
    column->addLayout(filters);
    column->addSpacing(15);

    RecordTable::Params table;
    m_rows = new RowTableModel(StatementRules::columns(which));
    table.model = m_rows;
    table.accessibleName = m_params.title;
    Paginator::Params pager;
    // The list's total is a 64-bit count, capped at the largest int the pager takes.
    pager.total = int(qMin<qint64>(list.total(), std::numeric_limits<int>::max()));
    pager.currentPage = list.pagerIndex();
    pager.pageBarController = &list.pager;
    pager.writeCurrentPage = [controller, which](int page) { controller->setPagerIndex(which, page); };
    pager.onPageChange = [controller, which](int page) { controller->choosePage(which, page); };
    table.pager = std::move(pager);
    m_table = new RecordTable(std::move(table));
    m_table->setObjectName(QStringLiteral("statementTableBox"));
    // The column index is dropped; an action goes to onAction with its row and action name, and is
    // ignored when no onAction is set.
    connect(m_table->view(), &RecordTableView::actionTriggered, this, [this](int row, int, const QString &action) {
        if (m_params.onAction)
            m_params.onAction(row, action);
    });
    column->addWidget(m_table, 1);

    // The controller signals with the list that changed; signals for other lists are ignored.
    connect(controller, &StatementController::filtersChanged, this, [this](StatementList changed) {
        if (changed == m_params.which)
            showFilters();
    });
    connect(controller, &StatementController::rowsChanged, this, [this](StatementList changed) {
        if (changed == m_params.which)
            showRows();
    });
    // The card-type choices follow the catalogue's enabled card types.
    if (m_params.selectItems && m_params.which != StatementList::VenueBooking) {
        // The venue-booking list's select is left out of this card-type refresh.
        connect(&VenueCatalogue::instance(), &VenueCatalogue::enabledCardTypesChanged, this,
            [this] { m_select->setItems(m_params.selectItems()); });
    }
    // Clearing the account's state rebuilds the select's entries and redraws the filters and rows
    // from the controller.
    connect(controller, &Controller::accountStateCleared, this, [this] {
        if (m_params.selectItems)
            m_select->setItems(m_params.selectItems());
        showFilters();
        showRows();
    });
    // The filters were already set from the list above, so only the rows need drawing here.
    showRows();
}

void StatementPanel::showFilters()
{
    const PagedListBase &list = m_params.controller->list(m_params.which);
    if (m_params.selectValue)
        m_select->setValue(m_params.selectValue());
    m_range->setDates(list.startDate(), list.endDate());
}

void StatementPanel::showRows()
{
    const PagedListBase &list = m_params.controller->list(m_params.which);
    QList<KeyedRow> rows = m_params.rows ? m_params.rows() : QList<KeyedRow>();
    // A reload keeps its rows, and the keyboard's place in them; another page
    // or filter is a new list.
    m_rows->take(std::move(rows), list.rowsAreNewList());
    // The table gets the list's total and current page after the rows are handed over.
    m_table->showPage(list.total(), list.pagerIndex());
}

void confirmStatementCommand(
    const QString &message, QWidget *context, std::function<void(std::function<void()> closeConfirmation)> command)
{
    // "确定" may be pressed again while the command is out: each press gets
    // the means to close this very dialog, never whatever layer is on top.
    auto dialog = std::make_shared<QPointer<DialogLayer>>();
    *dialog = AlertDialogUtil::show(
        message, context,
        [dialog, command] {
            // The command runs on each press and may call the close function later, once its
            // request has finished.
            command([dialog] {
                if (*dialog)
                    (*dialog)->dismiss();
            });
        },
        AlertDialogUtil::Question::Destructive);
}
