/*
 * Builds the finance statistics tab out of four panels, each holding the FinanceController and
 * showing one part of its state. Every panel builds its widgets once in its constructor, connects
 * to the controller's signals for its part, and ends with a refresh so it shows the current state
 * at once; a reset of the account's state refreshes each panel again. Segment and range choices go
 * straight to the controller's choose methods, and a panel learns the result only through the
 * controller's signals, so a choice redraws through the same refresh path as a reply. After
 * construction, only the trend's range selector and the ranking rows are ever replaced.
 */
#include "pages/primary/finance/content/statistics_view.h"

#include "common/clock.h"
#include "pages/primary/finance/finance_controller.h"
#include "pages/primary/finance/finance_logic.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/doughnut_chart.h"
#include "widget/kit_accessible.h"
#include "widget/kit_painting.h"
#include "widget/legend_mark.h"
#include "widget/my_segment.h"
#include "widget/panel_box.h"
#include "widget/range_date_selector.h"
#include "widget/trend_chart.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <array>

namespace {

// Gap between the two columns, between panels stacked in a column, around the whole view, and
// between the two ranking columns.
constexpr int kColumnGap = 16;

// The panel's frame around `content`: a PanelBox filling the widget.
PanelBox *framePanel(QWidget *owner, const QString &title)
{
    // Zero margins so the PanelBox fills the owner; callers put controls in its headerRow and
    // content in its body.
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *box = new PanelBox(title);
    layout->addWidget(box);
    return box;
}

// A square label of size by size pixels. When the asset gives a null pixmap the label stays empty
// but keeps its fixed size, so the row around it lays out the same.
QLabel *imageLabel(const QString &asset, int size)
{
    auto *label = new QLabel;
    const QPixmap image = kitImage(asset);
    if (!image.isNull())
        label->setPixmap(image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    label->setFixedSize(size, size);
    return label;
}

void clearLayout(QLayout *layout)
{
    // Calling takeAt(0) until it returns null empties the layout from the front. Each ranking row
    // is its own widget, so deleting it also deletes its inner layout and labels; the item is
    // deleted separately because takeAt leaves it to the caller.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            delete widget;
        delete item;
    }
}

} // namespace

OperatingDataPanel::OperatingDataPanel(FinanceController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("operatingDataPanel"));
    setFixedHeight(kHeight);
    PanelBox *box = framePanel(this, QStringLiteral("营业数据"));

    // The segment starts on the controller's period. A tap only forwards the index; refreshPeriod
    // sets the segment again when businessPeriodChanged comes back.
    m_segment = new MySegment({.titles = {QStringLiteral("今日"), QStringLiteral("本周"), QStringLiteral("本月")},
        .currentIndex = controller->businessType(),
        .onChange = [controller](int index) { controller->chooseBusinessPeriod(index); }});
    m_segment->setObjectName(QStringLiteral("businessSegment"));
    box->headerRow()->addWidget(m_segment);
    m_range = new RangeDateSelector({.title = QStringLiteral("自定义"),
        .startDate = controller->businessStartDate(),
        .endDate = controller->businessEndDate(),
        .onChanged
        = [controller](const QString &start, const QString &end) { controller->chooseBusinessRange(start, end); }});
    m_range->setObjectName(QStringLiteral("businessRange"));
    box->headerRow()->addWidget(m_range);

    struct Figure {
        const char *image;
        const char *label;
        const char *name;
    };
    // The order here must match the amounts array in refreshFigures, because the value labels are
    // appended to m_values in this order and refreshFigures pairs them by index. name becomes the
    // value label's object name and, prefixed with "figure_", the cell's.
    static constexpr std::array<Figure, 4> kFigures {{
        {"assets/images/card_income.png", "卡收入（元）", "cardIncomeAmount"},
        {"assets/images/booking_income.png", "订场金额（元）", "bookingIncomeAmount"},
        {"assets/images/consume_income.png", "耗卡金额（元）", "cardConsumeAmount"},
        {"assets/images/return_money.png", "退款金额（元）", "refundAmount"},
    }};
    auto *figures = new QHBoxLayout;
    figures->setContentsMargins(0, 0, 0, 0);
    figures->setSpacing(0);
    for (const Figure &figure : kFigures) {
        auto *cell = new QWidget;
        cell->setObjectName(QStringLiteral("figure_") + QLatin1String(figure.name));
        auto *row = new QHBoxLayout(cell);
        row->setContentsMargins(8, 0, 8, 0);
        row->setSpacing(14);
        // Stretches on both sides of the image and texts centre them in each equal-width cell; the
        // stretches inside texts centre the two lines vertically.
        row->addStretch(1);
        row->addWidget(imageLabel(QString::fromLatin1(figure.image), 56));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(6);
        texts->addStretch(1);
        auto *label = kitText(QString::fromUtf8(figure.label), TextStyles::body.in(KitTheme::textSecondary));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        texts->addWidget(label);
        // Left empty here; refreshFigures sets its text.
        auto *value = kitText(QString(), TextStyles::display);
        value->setObjectName(QLatin1String(figure.name));
        value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        texts->addWidget(value);
        texts->addStretch(1);
        row->addLayout(texts);
        row->addStretch(1);
        figures->addWidget(cell, 1);
        m_values.append(value);
    }
    box->body()->addLayout(figures, 1);
    // Period changes and data replies arrive separately, so each redraws only its own part;
    // accountStateCleared redraws both.
    connect(controller, &FinanceController::businessPeriodChanged, this, &OperatingDataPanel::refreshPeriod);
    connect(controller, &FinanceController::businessDataChanged, this, &OperatingDataPanel::refreshFigures);
    connect(controller, &Controller::accountStateCleared, this, &OperatingDataPanel::refresh);
    refresh();
}

void OperatingDataPanel::refresh()
{
    refreshPeriod();
    refreshFigures();
}

void OperatingDataPanel::refreshPeriod()
{
    m_segment->setCurrentIndex(m_controller->businessType());
    m_range->setDates(m_controller->businessStartDate(), m_controller->businessEndDate());
}

void OperatingDataPanel::refreshFigures()
{
    // Same order as kFigures: card income, booking income, card consumption, refund. A figure with
    // no reply yet is std::nullopt, and figureText decides what shows for it.
    const std::array<std::optional<Money>, 4> amounts {m_controller->cardIncomeAmount(),
        m_controller->bookingIncomeAmount(), m_controller->cardConsumeAmount(), m_controller->refundAmount()};
    for (qsizetype i = 0; i < m_values.size(); ++i)
        m_values[i]->setText(FinanceLogic::figureText(amounts[std::size_t(i)]));
}

TrendPanel::TrendPanel(FinanceController *controller, QWidget *parent) : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("trendPanel"));
    const QString title = QStringLiteral("趋势统计");
    PanelBox *box = framePanel(this, title);
    // Kept so offerToday can swap the range selector in place.
    m_header = box->headerRow();
    m_segment = new MySegment({.titles = {QStringLiteral("近7日"), QStringLiteral("本月")},
        .currentIndex = controller->trendType(),
        .onChange = [controller](int index) { controller->chooseTrendPeriod(index); }});
    m_segment->setObjectName(QStringLiteral("trendSegment"));
    m_header->addWidget(m_segment);
    m_range = makeRangeSelector();
    m_header->addWidget(m_range);

    m_chart = new TrendChartFrame(TrendChartSettings::finance(), title);
    box->body()->addWidget(m_chart, 1);
    connect(controller, &FinanceController::trendPeriodChanged, this, &TrendPanel::refreshPeriod);
    connect(controller, &FinanceController::trendChanged, this, &TrendPanel::refreshChart);
    connect(controller, &Controller::accountStateCleared, this, &TrendPanel::refresh);
    refresh();
}

RangeDateSelector *TrendPanel::makeRangeSelector()
{
    // now serves both as m_lastDay and as the selector's lastDate, so the day offerToday compares
    // against is the day the calendar ends on.
    const QDateTime now = Clock::now();
    m_lastDay = now.date();
    auto *range = new RangeDateSelector({.title = QStringLiteral("自定义"),
        .startDate = m_controller->trendStartDate(),
        .endDate = m_controller->trendEndDate(),
        .onChanged = [controller = m_controller](
                         const QString &start, const QString &end) { controller->chooseTrendRange(start, end); },
        .lastDate = now});
    range->setObjectName(QStringLiteral("trendRange"));
    return range;
}

void TrendPanel::refresh()
{
    refreshPeriod();
    refreshChart();
}

void TrendPanel::refreshPeriod()
{
    // offerToday runs before setDates so that a replacement selector, rather than the one about to
    // be deleted, receives the controller's dates.
    m_segment->setCurrentIndex(m_controller->trendType());
    offerToday();
    m_range->setDates(m_controller->trendStartDate(), m_controller->trendEndDate());
}

void TrendPanel::refreshChart()
{
    // A chart reply can be the first event after midnight, so the day is checked here too.
    offerToday();
    m_chart->setSeries(m_controller->trend());
}

void TrendPanel::offerToday()
{
    // A page left open past midnight offers the new day too.
    if (Clock::now().date() == m_lastDay)
        return;
    // Example: opened on the 9th, m_lastDay is the 9th; a refresh on the 10th finds a different
    // day, builds a selector ending on the 10th and records that day, so later calls on the 10th
    // return early.
    RangeDateSelector *old = m_range;
    m_range = makeRangeSelector();
    m_header->replaceWidget(old, m_range);
    // deleteLater instead of delete: this can run inside the old selector's own onChanged
    // callback, through chooseTrendRange, trendPeriodChanged and refreshPeriod, so that selector
    // must outlive the call. replaceWidget has already put the new one at its place in the header
    // row.
    old->deleteLater();
}

VenueRankPanel::VenueRankPanel(FinanceController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("venueRankPanel"));
    setFixedHeight(kHeight);
    const QString title = QStringLiteral("场地统计");
    PanelBox *box = framePanel(this, title);
    auto *columns = new QHBoxLayout;
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(kColumnGap);
    // Builds one column and returns its Ranking; it is called once for the top grounds and once
    // for the last. columns and title are captured by reference, and both outlive the two calls in
    // this constructor.
    const auto column = [&columns, &title](bool top) {
        auto *widget = new QWidget;
        widget->setObjectName(top ? QStringLiteral("topVenueColumn") : QStringLiteral("lastVenueColumn"));
        const QString heading = top ? QStringLiteral("热门") : QStringLiteral("冷门");
        auto *layout = new QVBoxLayout(widget);
        layout->setContentsMargins(0, 4, 0, 0);
        layout->setSpacing(4);
        auto *header = new QHBoxLayout;
        header->setSpacing(6);
        header->addWidget(
            imageLabel(top ? QStringLiteral("assets/images/top3.png") : QStringLiteral("assets/images/last3.png"), 20));
        // The heading takes the colour of the column's first rank.
        auto *name = kitText(heading, TextStyles::bodyBold.in(FinanceLogic::rankColor(top, 0)));
        name->setObjectName(QStringLiteral("venueColumnTitle"));
        header->addWidget(name);
        header->addStretch(1);
        layout->addLayout(header);
        // To assistive technology a ranking is a list called by the panel and
        // its column that holds its rows alone, each an entry telling its
        // rank, time span and ground; the heading stands above it.
        Ranking ranking;
        ranking.list = new QWidget;
        ranking.list->setObjectName(top ? QStringLiteral("topVenueList") : QStringLiteral("lastVenueList"));
        KitAccessible::describe(ranking.list, QAccessible::List);
        ranking.list->setAccessibleName(title + QLatin1Char(' ') + heading);
        ranking.rows = new QVBoxLayout(ranking.list);
        ranking.rows->setContentsMargins(0, 0, 0, 0);
        ranking.rows->setSpacing(0);
        layout->addWidget(ranking.list, 1);
        ranking.none = kitText(QStringLiteral("暂无数据"), TextStyles::body.in(KitTheme::textMuted));
        ranking.none->setObjectName(QStringLiteral("venueNoData"));
        // The list and the placeholder both start with stretch 1; refresh hides the placeholder
        // and shifts the room between them.
        layout->addWidget(ranking.none, 1);
        columns->addWidget(widget, 1);
        return ranking;
    };
    m_top = column(true);
    m_last = column(false);
    box->body()->addLayout(columns, 1);
    connect(controller, &FinanceController::venueRankChanged, this, &VenueRankPanel::refresh);
    connect(controller, &Controller::accountStateCleared, this, &VenueRankPanel::refresh);
    refresh();
}

void VenueRankPanel::refresh()
{
    // shown is the member copy of what the rows currently display. It is a std::optional so the
    // first refresh, where it is std::nullopt, builds even an empty ranking.
    const auto fill = [](const Ranking &ranking, const QList<VenueRankModel> &grounds, bool top,
                          std::optional<QList<VenueRankModel>> &shown) {
        // Every reload answers with a ranking; the rows are built again only
        // when the ranking itself changed.
        if (shown == grounds)
            return;
        shown = grounds;
        QVBoxLayout *rows = ranking.rows;
        // All old rows go before new ones are added, so position counts from 0 again.
        clearLayout(rows);
        // An empty list gives its room to the "暂无数据" in its place, and
        // tells a reader the same.
        const bool empty = grounds.isEmpty();
        ranking.none->setVisible(empty);
        // The list's parent is its column widget, whose layout was made as a QVBoxLayout in the
        // constructor, so the cast holds. With stretch 0 an empty list gets no extra height, and
        // the visible placeholder takes it.
        static_cast<QVBoxLayout *>(ranking.list->parentWidget()->layout())
            ->setStretchFactor(ranking.list, empty ? 0 : 1);
        ranking.list->setAccessibleDescription(empty ? QStringLiteral("暂无数据") : QString());
        qsizetype position = 0;
        for (const VenueRankModel &ground : grounds) {
            auto *row = new QWidget;
            // Object names count from 0 while the visible rank counts from 1: the first row is
            // "venueRow0" and shows "1.".
            row->setObjectName(QStringLiteral("venueRow%1").arg(position));
            // Named by what it shows: "1. 10:00-11:00 1号场".
            KitAccessible::describe(row, QAccessible::ListItem);
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(4, 0, 0, 0);
            line->setSpacing(12);
            // rankColor gets the zero-based position, the same index the heading used with 0.
            auto *rank = kitText(QStringLiteral("%1.").arg(position + 1),
                TextStyles::display.in(FinanceLogic::rankColor(top, position)));
            rank->setObjectName(QStringLiteral("venueRank"));
            rank->setFixedWidth(36);
            rank->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            line->addWidget(rank);
            auto *texts = new QVBoxLayout;
            texts->setSpacing(2);
            texts->addStretch(1);
            auto *span = kitText(FinanceLogic::venueSpan(ground), TextStyles::bodyMedium);
            span->setObjectName(QStringLiteral("venueSpan"));
            span->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            texts->addWidget(span);
            auto *name = kitText(ground.groundName, TextStyles::caption.in(KitTheme::textSecondary));
            name->setObjectName(QStringLiteral("venueName"));
            name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            texts->addWidget(name);
            texts->addStretch(1);
            line->addLayout(texts, 1);
            // Each row stretches 1, so the rows share the list's height equally.
            rows->addWidget(row, 1);
            // The list may already be on screen, and a child added to a visible widget has to be
            // shown explicitly.
            row->show();
            ++position;
        }
    };
    // The two rankings are compared and rebuilt independently, so a reply that changes only one
    // leaves the other's rows untouched.
    fill(m_top, m_controller->topVenueList(), true, m_topShown);
    fill(m_last, m_controller->lastVenueList(), false, m_lastShown);
}

IncomeRatioPanel::IncomeRatioPanel(FinanceController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("incomeRatioPanel"));
    setFixedHeight(kHeight);
    const QString title = QStringLiteral("收入占比");
    PanelBox *box = framePanel(this, title);
    m_segment = new MySegment({.titles = {QStringLiteral("数值"), QStringLiteral("百分比")},
        .currentIndex = controller->ratioMode(),
        .onChange = [controller](int index) { controller->chooseRatioMode(index); }});
    m_segment->setObjectName(QStringLiteral("ratioSegment"));
    box->headerRow()->addWidget(m_segment);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_doughnut = new DoughnutChart;
    m_doughnut->setAccessibleName(title);
    // Stretch 2 against the legend's 1 gives the doughnut two thirds of the row's width.
    row->addWidget(m_doughnut, 2);
    auto *legend = new QWidget;
    legend->setObjectName(QStringLiteral("incomeRatioLegend"));
    auto *entries = new QVBoxLayout(legend);
    entries->setContentsMargins(8, 0, 0, 0);
    entries->setSpacing(10);
    entries->addStretch(1);
    // The legend comes from FinanceLogic's fixed list, not from the reply, so it is built once and
    // never refreshed.
    for (const FinanceLogic::IncomeKind &kind : FinanceLogic::incomeLegend())
        entries->addWidget(
            LegendMark::entry(LegendMark::Shape::Square, kind.color, kind.name, QStringLiteral("incomeLegendEntry")));
    entries->addStretch(1);
    row->addWidget(legend, 1);
    box->body()->addLayout(row, 1);
    // chooseRatioMode emits ratioModeChanged before it reloads, so the slices are redrawn in the
    // new mode from the old elements first, then again when incomeElementsChanged brings the new
    // ones.
    connect(controller, &FinanceController::ratioModeChanged, this, &IncomeRatioPanel::refresh);
    connect(controller, &FinanceController::incomeElementsChanged, this, &IncomeRatioPanel::refresh);
    connect(controller, &Controller::accountStateCleared, this, &IncomeRatioPanel::refresh);
    refresh();
}

void IncomeRatioPanel::refresh()
{
    m_segment->setCurrentIndex(m_controller->ratioMode());
    // The mode is read from the controller again, not from the segment, so the slices follow the
    // controller's state.
    m_doughnut->setSlices(FinanceLogic::incomeSlices(m_controller->incomeElementList(), m_controller->ratioMode()));
}

FinanceStatisticsView::FinanceStatisticsView(FinanceController *controller, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("statisticsView"));
    auto *columns = new QHBoxLayout(this);
    columns->setContentsMargins(kColumnGap, kColumnGap, kColumnGap, kColumnGap);
    columns->setSpacing(kColumnGap);

    auto *left = new QVBoxLayout;
    left->setSpacing(kColumnGap);
    // The panels are created without a parent; the layouts give them this view as their parent.
    m_operating = new OperatingDataPanel(controller);
    m_trend = new TrendPanel(controller);
    left->addWidget(m_operating);
    // The trend stretches 1 to fill the height left under the operating panel's fixed height; the
    // left column's stretch of 1 takes whatever width the fixed right column leaves.
    left->addWidget(m_trend, 1);
    columns->addLayout(left, 1);

    auto *rightColumn = new QWidget;
    rightColumn->setObjectName(QStringLiteral("financeRightColumn"));
    rightColumn->setFixedWidth(kRightColumnWidth);
    auto *right = new QVBoxLayout(rightColumn);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(kColumnGap);
    m_venues = new VenueRankPanel(controller);
    m_ratio = new IncomeRatioPanel(controller);
    right->addWidget(m_venues);
    right->addWidget(m_ratio);
    // The right panels have fixed heights; the trailing stretch keeps them at the top instead of
    // spreading them out.
    right->addStretch(1);
    columns->addWidget(rightColumn);
}
