/*
 * Keeps the request state of a paged list (page asked, page highlighted, search condition, dates)
 * and whether its last rows answer a new request; showPage and search change that state and then
 * call the subclass's load.
 */
#include "session/paged_list.h"

PagedListBase::PagedListBase(QObject *owner, ReplyTickets &replies, QString path, QString initialSearchType)
    : AccountInput(owner), searchInput(owner), pager(owner), m_replies(replies), m_path(std::move(path)),
      m_initialSearchType(std::move(initialSearchType))
{
    m_paging.searchType = m_initialSearchType;
}

void PagedListBase::setPagerIndex(int index)
{
    if (m_paging.pagerIndex == index)
        return;
    m_paging.pagerIndex = index;
    Q_EMIT pagerIndexChanged(index);
}

void PagedListBase::setDates(const QString &startDate, const QString &endDate)
{
    m_paging.startDate = startDate;
    m_paging.endDate = endDate;
}

void PagedListBase::showPage(int page)
{
    setPage(page);
    setPagerIndex(page);
    load();
}

void PagedListBase::search(const QString &condition)
{
    setSearchType(condition);
    load();
}

void PagedListBase::backToFirstPage()
{
    setPage(0);
    setPagerIndex(0);
    pager.setPage(0);
}

void PagedListBase::tookRows(const std::optional<FormData> &query)
{
    // An answer to the same query as before is a reload, not a new list; with no query the rows
    // were kept, so it is not new and the last query stands.
    m_rowsAreNewList = query && query != m_rowsQuery;
    if (query)
        m_rowsQuery = query;
}

void PagedListBase::resetForNextAccount()
{
    m_paging = Paging();
    // A sign-out restores the constructor's condition, not an empty one.
    m_paging.searchType = m_initialSearchType;
    m_rowsQuery.reset();
    m_rowsAreNewList = false;
}
