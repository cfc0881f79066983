#pragma once

#include "common/page_bar_controller.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// The numbered page bar: previous arrow, page numbers, next arrow.
class PageBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;
    static constexpr int kMaxNumbers = 7;

    explicit PageBar(QWidget *parent = nullptr);

    void setPages(int pageCount, int current);
    int pageCount() const { return m_pageCount; }
    int currentPage() const { return m_current; }
    QPushButton *previousButton() const { return m_previous; }
    QPushButton *nextButton() const { return m_next; }
    // The button that shows page `page` (from 0), or nullptr when not listed.
    QPushButton *pageButton(int page) const;

Q_SIGNALS:
    void picked(int page);

protected:
    // A list for the keyboard: "上一页" or "下一页" disabled at the end, or a
    // number that goes, passes the focus to its neighbour in the bar.
    bool focusNextPrevChild(bool next) override;

private:
    void rebuild();

    int m_pageCount = 1;
    int m_current = 0;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QList<QPushButton *> m_numbers;
};

// The pager under a paged list: "共N条" and the numbered page bar. It keeps
// nothing of its own: the owner passes the total and the page in and stores
// the page that the pager reports (writeCurrentPage) before `onPageChange`
// loads it.
class Paginator : public QWidget {
    Q_OBJECT
public:
    struct Params {
        int total = 0;
        std::function<void(int page)> onPageChange {};
        int currentPage = 0;
        PageBarController *pageBarController = nullptr;
        Qt::Alignment alignment = Qt::AlignHCenter;
        int pageSize = 20;
        std::function<void(int page)> writeCurrentPage {};
    };

    explicit Paginator(Params params, QWidget *parent = nullptr);

    static int pageCount(int total, int pageSize = 20);
    static int barWidth(int pageCount);

    int total() const { return m_params.total; }
    int pages() const { return pageCount(m_params.total, m_params.pageSize); }
    int currentPage() const { return m_params.currentPage; }
    QLabel *totalLabel() const { return m_totalLabel; }
    PageBar *pageBar() const { return m_bar; }

    void setTotal(int total);
    void setCurrentPage(int page);

private:
    void report(int page);
    void refresh();

    Params m_params;
    QPointer<PageBarController> m_controller;
    QLabel *m_totalLabel = nullptr;
    PageBar *m_bar = nullptr;
};
