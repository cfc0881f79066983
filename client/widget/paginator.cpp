/*
 * Implements the pager under a paged list. Paginator lays out the "共N条" label and a PageBar, and
 * on each refresh turns the owner's total, page size and current page into a page count and a bar
 * width. PageBar creates its seven number buttons once, and rebuild relabels them to a window
 * around the current page. It emits picked with a page counted from 0. Both picked and the
 * controller's pageRequested go through report, which stores the page, syncs the controller, calls
 * the owner's callbacks and refreshes. The controller's pageMovedSilently only changes the page
 * shown.
 */
#include "widget/paginator.h"

#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_data.h"
#include "widget/kit_focus.h"
#include "widget/kit_painting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// Each button fills a 40 px slot: 30 px of button plus 10 px of layout spacing. Half of that
// spacing also pads the bar's left edge.
constexpr int kSlot = 40;
constexpr int kButton = 30;

// Square page and arrow buttons with bevelled corners of radius 2.
class PageButton : public QPushButton {
public:
    enum class Kind { Number, Previous, Next };

    PageButton(Kind kind, QWidget *parent = nullptr) : QPushButton(parent), m_kind(kind)
    {
        setFixedSize(kButton, kButton);
        setCursor(Qt::PointingHandCursor);
        KitFocus::makeReachable(this, 2);
    }
    void setCurrent(bool current)
    {
        m_current = current;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = rect();
        // A bevel: the corners are cut rather than rounded.
        QPainterPath path;
        const qreal c = 2;
        path.moveTo(box.left() + c, box.top());
        path.lineTo(box.right() - c, box.top());
        path.lineTo(box.right(), box.top() + c);
        path.lineTo(box.right(), box.bottom() - c);
        path.lineTo(box.right() - c, box.bottom());
        path.lineTo(box.left() + c, box.bottom());
        path.lineTo(box.left(), box.bottom() - c);
        path.lineTo(box.left(), box.top() + c);
        path.closeSubpath();
        const bool inert = !isEnabled();
        QColor fill = m_current ? KitTheme::blue : KitTheme::lineSoft;
        // The hover shade applies only to enabled buttons that are not current; the current page
        // stays blue.
        if (!m_current && underMouse() && !inert)
            fill = KitTheme::line;
        painter.fillPath(path, fill);
        const QColor ink = m_current ? KitTheme::textOnFill : inert ? KitTheme::pagerInert : KitTheme::text;
        if (m_kind == Kind::Number) {
            painter.setFont(TextStyles::bodyMedium.font());
            painter.setPen(ink);
            painter.drawText(rect(), Qt::AlignCenter, text());
            return;
        }
        painter.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF mid = box.center();
        // d mirrors the chevron. For Previous the tip sits 2.5 px left of the centre and the arms
        // 2.5 px right, so it points left; for Next it points right.
        const qreal d = m_kind == Kind::Previous ? 1 : -1;
        QPainterPath arrow;
        arrow.moveTo(mid.x() + 2.5 * d, mid.y() - 5);
        arrow.lineTo(mid.x() - 2.5 * d, mid.y());
        arrow.lineTo(mid.x() + 2.5 * d, mid.y() + 5);
        painter.drawPath(arrow);
    }

private:
    Kind m_kind;
    bool m_current = false;
};

} // namespace

PageBar::PageBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pageBar"));
    KitFocus::makeScope(this, KitFocus::Scope::Panel);
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSlot - kButton);
    row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_previous = new PageButton(PageButton::Kind::Previous);
    m_previous->setObjectName(QStringLiteral("pagePrevious"));
    m_next = new PageButton(PageButton::Kind::Next);
    m_next->setObjectName(QStringLiteral("pageNext"));
    m_previous->setAccessibleName(QStringLiteral("上一页"));
    m_next->setAccessibleName(QStringLiteral("下一页"));
    connect(m_previous, &QPushButton::clicked, this, [this] {
        // rebuild already disables the arrows at the ends; this check still keeps the emitted page
        // inside 0 to pageCount - 1.
        if (m_current > 0)
            Q_EMIT picked(m_current - 1);
    });
    connect(m_next, &QPushButton::clicked, this, [this] {
        if (m_current < m_pageCount - 1)
            Q_EMIT picked(m_current + 1);
    });
    // The 5 px lead-in centres the previous arrow in its first 40 px slot.
    row->addSpacing((kSlot - kButton) / 2);
    row->addWidget(m_previous);
    // Each button reads its "page" property when clicked, so rebuild can relabel the buttons
    // without reconnecting them.
    for (int i = 0; i < kMaxNumbers; ++i) {
        auto *button = new PageButton(PageButton::Kind::Number);
        connect(button, &QPushButton::clicked, this, [this, button] {
            const int page = button->property("page").toInt();
            Q_EMIT picked(page);
        });
        row->addWidget(button);
        m_numbers.append(button);
    }
    row->addWidget(m_next);
    row->addStretch(1);
    rebuild();
}

bool PageBar::focusNextPrevChild(bool next)
{
    return KitFocus::moveWithin(this, next) || QWidget::focusNextPrevChild(next);
}

void PageBar::setPages(int pageCount, int current)
{
    // A count below 1 becomes 1, and the current page is clamped into range. So an empty list
    // still shows page 1, and setPages(3, 5) gives current 2.
    m_pageCount = qMax(1, pageCount);
    m_current = qBound(0, current, m_pageCount - 1);
    rebuild();
}

QPushButton *PageBar::pageButton(int page) const
{
    // Hidden buttons are skipped because they keep the "page" property of an earlier window.
    for (QPushButton *button : m_numbers)
        if (!button->isHidden() && button->property("page").toInt() == page)
            return button;
    return nullptr;
}

void PageBar::rebuild()
{
    // At most seven numbers: a window around the current page.
    const int shown = qMin(m_pageCount, kMaxNumbers);
    // Example: with 20 pages and current 10, shown is 7 and first = 10 - 3 = 7, so labels 8 to 14
    // show. With current 18, 15 clamps to 13, giving labels 14 to 20. With 4 pages the bound is 0,
    // so first is 0.
    int first = qBound(0, m_current - shown / 2, m_pageCount - shown);
    for (int i = 0; i < m_numbers.size(); ++i) {
        auto *button = static_cast<PageButton *>(m_numbers[i]);
        if (i < shown) {
            const int page = first + i;
            button->setProperty("page", page);
            button->setText(QString::number(page + 1));
            button->setObjectName(QStringLiteral("page%1").arg(page + 1));
            button->setCurrent(page == m_current);
            button->show();
        } else {
            button->hide();
        }
    }
    m_previous->setEnabled(m_current > 0);
    m_next->setEnabled(m_current < m_pageCount - 1);
}

Paginator::Paginator(Params params, QWidget *parent)
    : QWidget(parent), m_params(std::move(params)), m_controller(m_params.pageBarController)
{
    setObjectName(QStringLiteral("paginator"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // Centre alignment puts a stretch on both sides of the label and bar. Right alignment puts one
    // only before them, and left alignment only after them.
    if (m_params.alignment & (Qt::AlignHCenter | Qt::AlignRight))
        row->addStretch(1);
    m_totalLabel = new QLabel;
    m_totalLabel->setObjectName(QStringLiteral("paginatorTotal"));
    applyTextStyle(m_totalLabel, TextStyles::bodyMedium);
    row->addWidget(m_totalLabel);
    m_bar = new PageBar;
    row->addWidget(m_bar);
    if (m_params.alignment & (Qt::AlignHCenter | Qt::AlignLeft))
        row->addStretch(1);
    setFixedHeight(PageBar::kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    connect(m_bar, &PageBar::picked, this, &Paginator::report);
    if (m_controller) {
        // The bar starts on the owner's page.
        m_controller->setPageSilently(m_params.currentPage);
        connect(m_controller, &PageBarController::pageRequested, this, &Paginator::report);
        // A silent move reaches setCurrentPage directly, so it skips report's visibility check and
        // the owner's callbacks.
        connect(m_controller, &PageBarController::pageMovedSilently, this, &Paginator::setCurrentPage);
    }
    refresh();
}

int Paginator::pageCount(int total, int pageSize)
{
    // Example: 45 rows at 20 per page gives (45 + 19) / 20 = 3. A total of 0, or a page size of 0
    // or less, gives 1.
    if (pageSize <= 0 || total < pageSize)
        return 1;
    return (total + pageSize - 1) / pageSize;
}

int Paginator::barWidth(int pageCount)
{
    // 80 px holds the two arrow slots, plus 40 px per number. From 8 pages on, seven numbers cap
    // the width at 80 + 280 = 360.
    return pageCount <= PageBar::kMaxNumbers ? 80 + 40 * pageCount : 360;
}

void Paginator::setTotal(int total)
{
    m_params.total = total;
    refresh();
}

void Paginator::setCurrentPage(int page)
{
    m_params.currentPage = page;
    refresh();
}

void Paginator::report(int page)
{
    // A pager that is not on screen (a tab in the background) loads nothing.
    if (!isVisible())
        return;
    m_params.currentPage = page;
    // The controller is set only when it differs, so a page it requested is not pushed back to it.
    if (m_controller && m_controller->page() != page)
        m_controller->setPageSilently(page);
    // writeCurrentPage runs before refresh and onPageChange, so the owner has stored the page by
    // the time it loads it.
    if (m_params.writeCurrentPage)
        m_params.writeCurrentPage(page);
    refresh();
    if (m_params.onPageChange)
        m_params.onPageChange(page);
}

void Paginator::refresh()
{
    const int count = pages();
    // The bar clamps the page only for its own display; m_params.currentPage keeps the value it
    // was given.
    m_totalLabel->setText(QStringLiteral("共%1条").arg(m_params.total));
    m_bar->setFixedWidth(barWidth(count));
    m_bar->setPages(count, m_params.currentPage);
}
