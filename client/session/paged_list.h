#pragma once

#include "api/base_entity.h"
#include "api/form_data.h"
#include "api/network_tool.h"
#include "common/account_input.h"
#include "common/page_bar_controller.h"
#include "common/reply_tickets.h"
#include "common/text_controller.h"
#include "model/record_list.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// How a list takes the service's answer to its load.
enum class PagedReplyRule {
    // A successful list answer replaces the rows with those that can be read
    // and the count with the one reported (0 when it reports none).
    ReadableRows,
    // An answer without its count answers no paged request. The count stands
    // once given; the rows are replaced whole or not at all.
    WholeRows,
};

// One paged list of records as a page controller holds it: the page asked
// for, the page its bar highlights, the count the service reported, the
// search box and the condition of the last search, the dates, the page bar,
// and the load that asks for all of it.
//
// Made with its controller as parent, and so are its search box and its page
// bar: at a sign-out all three go back to how they were made with the rest of
// the controller's inputs (Controller::forgetAccount), without telling; the
// controller then tells its views. Answers are dropped through the
// controller's reply tickets, so a load superseded by a newer one, or asked
// before a sign-out, never reaches the list.
class PagedListBase : public AccountInput {
    Q_OBJECT
public:
    // Rows per page, sent as "pageSize"; never changed.
    static constexpr int kPageSize = 20;

    int page() const { return m_paging.page; }
    int pageSize() const { return kPageSize; }
    int pagerIndex() const { return m_paging.pagerIndex; }
    qint64 total() const { return m_paging.total; }
    // The condition at the last search; the one the list was made with
    // until then. Kept apart from the search bar's own condition, which
    // starts again whenever the bar is built anew.
    const QString &searchType() const { return m_paging.searchType; }
    // "yyyy-MM-dd", or "" for an open end.
    const QString &startDate() const { return m_paging.startDate; }
    const QString &endDate() const { return m_paging.endDate; }

    // The page the next load asks for.
    void setPage(int page) { m_paging.page = page; }
    // The page the bar highlights; pagerIndexChanged when it moves.
    void setPagerIndex(int index);
    void setSearchType(const QString &condition) { m_paging.searchType = condition; }
    void setDates(const QString &startDate, const QString &endDate);

    // Asks for the page under the filters as they are now; rowsChanged once
    // an answer has been taken in.
    virtual void load() = 0;
    // Whether the rows last taken answer another request than the rows
    // before them did (another page, filter, search or dates, or the first
    // rows of an account): a list new as a whole, where the same request
    // answered again is the same list reloaded.
    bool rowsAreNewList() const { return m_rowsAreNewList; }
    // `page` asked for and highlighted, then loaded.
    void showPage(int page);
    // The condition becomes the list's, then the page shown is loaded.
    void search(const QString &condition);
    // Back to the first page through the page bar, which reports page 0 as a
    // page choice also when it shows that page already: whoever follows the
    // bar then loads once.
    void backToFirstPage();

    TextController searchInput;
    PageBarController pager;

    void resetForNextAccount() override;

Q_SIGNALS:
    // The rows and the count were replaced by an answer.
    void rowsChanged();
    void pagerIndexChanged(int index);

protected:
    // `owner` is the controller, `replies` its reply tickets; `path` is the
    // list's request, also the kind its answers are told apart by.
    PagedListBase(QObject *owner, ReplyTickets &replies, QString path, QString initialSearchType);

    ReplyTickets &replies() const { return m_replies; }
    const QString &path() const { return m_path; }
    void setTotal(qint64 total) { m_paging.total = total; }
    // The rows were replaced by the answer to `query` (or, with none, kept).
    void tookRows(const std::optional<FormData> &query);
    // A row was changed in place: what is shown next is the same list.
    void changedInPlace() { m_rowsAreNewList = false; }

private:
    struct Paging {
        int page = 0;
        int pagerIndex = 0;
        qint64 total = 0;
        QString searchType;
        QString startDate;
        QString endDate;
    };

    ReplyTickets &m_replies;
    const QString m_path;
    const QString m_initialSearchType;
    Paging m_paging;
    // The request the rows shown answer; none before the first rows.
    std::optional<FormData> m_rowsQuery;
    bool m_rowsAreNewList = false;
};

// A paged list of `Record`s with the filter of its own kind, `Filter` (a
// plain value: select faces and the values they send). `query` builds the
// request from the list as it stands when the load is asked.
template<class Record, class Filter> class PagedList : public PagedListBase {
public:
    using RecordType = Record;
    using FilterType = Filter;
    using Query = std::function<FormData(const PagedList &)>;

    PagedList(QObject *owner, ReplyTickets &replies, QString path, Query query, PagedReplyRule rule,
        QString initialSearchType = {})
        : PagedListBase(owner, replies, std::move(path), std::move(initialSearchType)), m_query(std::move(query)),
          m_rule(rule)
    {
    }

    const QList<Record> &rows() const { return m_content.rows; }
    // For a row the service has changed in place; no load follows. What is
    // shown then is the same list, taken in place.
    QList<Record> &editableRows()
    {
        changedInPlace();
        return m_content.rows;
    }
    const Filter &filter() const { return m_content.filter; }
    Filter &filter() { return m_content.filter; }

    void load() override
    {
        FormData query = m_query(*this);
        NetworkTool::instance().get(
            path(), query, this, replies().latest(path(), [this, query](std::optional<BaseEntity> reply) {
                if (take(reply, query))
                    Q_EMIT rowsChanged();
            }));
    }

    void resetForNextAccount() override
    {
        PagedListBase::resetForNextAccount();
        m_content = Content();
    }

private:
    bool take(const std::optional<BaseEntity> &reply, const FormData &query)
    {
        if (m_rule == PagedReplyRule::ReadableRows) {
            const Json *list = successList(reply);
            if (!list)
                return false;
            setTotal(reply->total.value_or(0));
            m_content.rows = listFromJson<Record>(*list);
            tookRows(query);
            return true;
        }
        if (!reply || !reply->isSuccess() || !reply->total)
            return false;
        setTotal(*reply->total);
        std::optional<QList<Record>> records
            = reply->info ? completeListFromJson<Record>(*reply->info) : std::optional<QList<Record>>();
        if (records)
            m_content.rows = std::move(*records);
        tookRows(records ? std::optional<FormData>(query) : std::nullopt);
        return true;
    }

    struct Content {
        QList<Record> rows;
        Filter filter;
    };

    const Query m_query;
    const PagedReplyRule m_rule;
    Content m_content;
};
