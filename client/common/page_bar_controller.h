#pragma once

#include "common/account_input.h"

// The state of a list's numbered page bar, held by the page controller. The
// pager shows `page()` and reports what `setPage` asks for; `resetSilently`
// moves the bar back to the first page without a report, for the places
// where the list is reloaded by other means.
class PageBarController : public AccountInput {
    Q_OBJECT
public:
    explicit PageBarController(QObject *parent = nullptr) : AccountInput(parent) { }

    int page() const { return m_page; }

    // Moves the bar to `page` (from 0) and has the pager report it, also
    // when it is the page already shown.
    void setPage(int page)
    {
        m_page = page;
        Q_EMIT pageRequested(page);
    }

    // Moves the bar to `page` without a report.
    void setPageSilently(int page)
    {
        m_page = page;
        Q_EMIT pageMovedSilently(page);
    }
    void resetSilently() { setPageSilently(0); }

    void resetForNextAccount() override { resetSilently(); }

Q_SIGNALS:
    void pageRequested(int page);
    void pageMovedSilently(int page);

private:
    int m_page = 0;
};
