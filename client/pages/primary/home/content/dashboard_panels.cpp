/*
 * Builds the home dashboard's panels, each bound to the HomeController: a constructor lays out its
 * fixed parts, connects the controller's change signal and accountStateCleared to refresh, and
 * calls refresh once so the first data is shown. Panels with lists keep a copy of what they last
 * showed and rebuild only when the controller's data differs, clearing old rows with clearLayout.
 * The setup banner animates its height between zero and a fixed height as the setting step
 * changes. The advertisement loads its image remotely, ignores replies for addresses it has since
 * dropped, and acts as a keyboard- and screen-reader-reachable link only while it has one.
 */
#include "pages/primary/home/content/dashboard_panels.h"

#include "common/remote_image.h"
#include "pages/primary/home/home_controller.h"
#include "pages/primary/home/home_logic.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_data.h"
#include "widget/gesture_tool.h"
#include "widget/kit_accessible.h"
#include "widget/kit_focus.h"
#include "widget/kit_painting.h"
#include "widget/panel_box.h"
#include "widget/scroll_bar_shell.h"
#include "widget/trend_chart.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <array>

namespace {

// Done and open are the two states a setup step circle or dot group can show.
const QColor kDone = KitTheme::blue;
const QColor kOpen = KitTheme::stepOpen;
const QColor kRemindDot = KitTheme::reminderDot;
const QColor kBannerFill = KitTheme::lineSoft;

// Gives owner a margin-free vertical layout holding one PanelBox that fills it; callers fill the
// returned box's body and header.
PanelBox *framePanel(QWidget *owner, const QString &title)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *box = new PanelBox(title);
    layout->addWidget(box);
    return box;
}

void clearLayout(QLayout *layout)
{
    // Items are taken from the front until the layout is empty; widgets are scheduled with
    // deleteLater rather than deleted at once, and nested layouts are emptied recursively before
    // their item is deleted.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        else if (QLayout *inner = item->layout())
            clearLayout(inner);
        delete item;
    }
}

// The numbered disc of a step inside a thin ring of the same colour.
class StepCircle : public QWidget {
public:
    static constexpr int kSize = 30;
    StepCircle(int number, QColor color) : m_number(number), m_color(std::move(color))
    {
        setFixedSize(kSize, kSize);
        setObjectName(QStringLiteral("stepCircle%1").arg(number));
    }
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_color, 1));
        painter.setBrush(Qt::NoBrush);
        // The ring is inset by half a pixel so the 1 px pen stays inside the 30 px widget; the
        // filled disc is inset 4 px on each side, leaving a gap between disc and ring.
        painter.drawEllipse(QRectF(0.5, 0.5, kSize - 1, kSize - 1));
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(QRectF(4, 4, kSize - 8, kSize - 8));
        painter.setPen(KitTheme::textOnFill);
        painter.setFont(TextStyles::noteBold.font());
        painter.drawText(rect(), Qt::AlignCenter, QString::number(m_number));
    }

private:
    int m_number;
    QColor m_color;
};

// Six small rounded squares between two steps.
class StepDots : public QWidget {
public:
    StepDots(int after, QColor color) : m_color(std::move(color))
    {
        setObjectName(QStringLiteral("stepDots%1").arg(after));
        // Width 66 fits six 6 px squares with five 6 px gaps, matching the 12 px step used in
        // paintEvent.
        setFixedSize(6 * 6 + 5 * 6, 6);
    }
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        for (int i = 0; i < 6; ++i)
            painter.drawRoundedRect(QRectF(i * 12, 0, 6, 6), 1.5, 1.5);
    }

private:
    QColor m_color;
};

// The chevron after "去设置".
class Chevron : public QWidget {
public:
    Chevron() { setFixedSize(8, 12); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(KitTheme::blue, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({QPointF(2, 2), QPointF(6, 6), QPointF(2, 10)}));
    }
};

QLabel *imageLabel(const QString &asset, int size)
{
    auto *label = new QLabel;
    // If the asset does not load, the label stays empty but still keeps its fixed size, so the row
    // layout does not shift.
    const QPixmap image = kitImage(asset);
    if (!image.isNull())
        label->setPixmap(image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    label->setFixedSize(size, size);
    return label;
}

} // namespace

// ---- the set-up banner ----

SetupBanner::SetupBanner(HomeController *controller, QWidget *parent) : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("setupBanner"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#setupBanner { background: %1; border: 1px solid %2; border-radius: 8px; }")
                      .arg(cssColor(KitTheme::surface), cssColor(KitTheme::line)));
    // The animation drives the "bannerHeight" property, so each frame passes through the height
    // setter rather than resizing the widget directly.
    m_animation = new QPropertyAnimation(this, "bannerHeight", this);
    m_animation->setDuration(kAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    new QHBoxLayout(this);
    // The initial height is set directly rather than animated, so the banner does not slide in
    // when the page is first built.
    m_target = HomeLogic::setupBanner(controller->settingStep()).shown ? kHeight : 0;
    setBannerHeight(m_target);
    connect(controller, &HomeController::settingStepChanged, this, &SetupBanner::refresh);
    connect(controller, &Controller::accountStateCleared, this, &SetupBanner::refresh);
    refresh();
}

void SetupBanner::setBannerHeight(int height)
{
    // Fixing both minimum and maximum pins the layout height; at zero the banner is also hidden,
    // so it takes no space in its parent.
    setMinimumHeight(height);
    setMaximumHeight(height);
    setVisible(height > 0);
}

bool SetupBanner::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void SetupBanner::refresh()
{
    const int step = m_controller->settingStep();
    // The contents are rebuilt only when the step changes; a signal that leaves the step unchanged
    // leaves the widgets as they are.
    if (step != m_shownStep) {
        m_shownStep = step;
        build();
    }
    const int target = HomeLogic::setupBanner(step).shown ? kHeight : 0;
    // With no change in target the running or finished animation is left alone, so repeated
    // signals do not restart it.
    if (target == m_target)
        return;
    m_target = target;
    // Stopping first and starting from the current height means a reversal mid-animation continues
    // from where the banner is, without jumping to the old end.
    m_animation->stop();
    m_animation->setStartValue(bannerHeight());
    m_animation->setEndValue(target);
    // A growing banner is made visible before the first frame, since a zero height had hidden it.
    if (target > 0)
        setVisible(true);
    m_animation->start();
}

void SetupBanner::build()
{
    const HomeLogic::SetupBanner banner = HomeLogic::setupBanner(m_shownStep);
    // The constructor installed a QHBoxLayout on this widget, so the cast holds; the row is
    // emptied and refilled in place.
    auto *row = static_cast<QHBoxLayout *>(layout());
    clearLayout(row);
    row->setContentsMargins(28, 0, 28, 0);
    row->setSpacing(0);
    auto *lead = kitText(QStringLiteral("完成以下设置，即可进行场地预定"), TextStyles::subtitle);
    lead->setObjectName(QStringLiteral("setupLead"));
    row->addWidget(lead);
    row->addStretch(2);

    static const std::array<const char *, 3> kNames {"添加场地", "计费规则", "定价模板"};
    static const std::array<HomeLogic::Jump, 3> kJumps {
        HomeLogic::Jump::SetupStep1, HomeLogic::Jump::SetupStep2, HomeLogic::Jump::SetupStep3};
    for (int i = 0; i < 3; ++i) {
        auto *step = new QWidget;
        step->setObjectName(QStringLiteral("setupStep%1").arg(i + 1));
        auto *line = new QHBoxLayout(step);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        // Step i uses circleDone[i] for its circle, while its label below uses stepDone[i]; the
        // two flags are read separately from HomeLogic.
        line->addWidget(new StepCircle(i + 1, banner.circleDone[i] ? kDone : kOpen));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(4);
        texts->addWidget(kitText(QString::fromUtf8(kNames[std::size_t(i)]), TextStyles::bodyMedium));
        auto *status = new QHBoxLayout;
        status->setSpacing(4);
        if (banner.stepDone[i]) {
            status->addWidget(imageLabel(QStringLiteral("assets/images/check.png"), 14));
            auto *done = kitText(QStringLiteral("已设置"), TextStyles::caption.in(KitTheme::textMuted));
            done->setObjectName(QStringLiteral("setupDone%1").arg(i + 1));
            status->addWidget(done);
        } else {
            auto *link = new QWidget;
            link->setObjectName(QStringLiteral("setupLink%1").arg(i + 1));
            auto *linkRow = new QHBoxLayout(link);
            linkRow->setContentsMargins(0, 0, 0, 0);
            linkRow->setSpacing(2);
            linkRow->addWidget(kitText(QStringLiteral("去设置"), TextStyles::caption.in(KitTheme::blue)));
            linkRow->addWidget(new Chevron);
            const HomeLogic::Jump jump = kJumps[std::size_t(i)];
            // Each open step's link jumps to its own setup step; the jump is copied into the
            // lambda so the loop variable does not matter.
            GestureTool::wrap(link, [controller = m_controller, jump] { controller->jump(jump); });
            status->addWidget(link);
        }
        status->addStretch(1);
        texts->addLayout(status);
        line->addLayout(texts);
        row->addWidget(step);
        // Dot groups go only between steps, two in all, using dotsDone[0] and dotsDone[1].
        if (i < 2) {
            row->addStretch(1);
            row->addWidget(new StepDots(i + 1, banner.dotsDone[i] ? kDone : kOpen));
            row->addStretch(1);
        }
    }
}

// ---- today's figures ----

TodayInfoPanel::TodayInfoPanel(HomeController *controller, QWidget *parent) : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("todayInfoPanel"));
    setFixedHeight(kHeight);
    PanelBox *box = framePanel(this, QStringLiteral("今日营业情况"));
    struct Figure {
        const char *label;
        const char *name;
    };
    // The order here fixes each value label's slot in m_values and must match the order of the
    // values array built in refresh.
    static constexpr std::array<Figure, 6> kFigures {{
        {"订场数", "todayBookings"},
        {"新增会员", "todayNewMembers"},
        {"散客订场", "todayWalkIns"},
        {"卡收入（元）", "todayCardIncome"},
        {"耗卡金额（元）", "todayCardConsume"},
        {"退款金额（元）", "todayRefunds"},
    }};
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const Figure &figure : kFigures) {
        auto *cell = new QVBoxLayout;
        cell->setSpacing(8);
        cell->addStretch(1);
        auto *label = kitText(QString::fromUtf8(figure.label), TextStyles::body.in(KitTheme::textSecondary));
        label->setAlignment(Qt::AlignCenter);
        cell->addWidget(label);
        auto *value = kitText(QString(), TextStyles::display);
        value->setObjectName(QLatin1String(figure.name));
        value->setAlignment(Qt::AlignCenter);
        cell->addWidget(value);
        cell->addStretch(1);
        row->addLayout(cell, 1);
        m_values.append(value);
    }
    box->body()->addLayout(row, 1);
    connect(controller, &HomeController::todayReportChanged, this, &TodayInfoPanel::refresh);
    connect(controller, &Controller::accountStateCleared, this, &TodayInfoPanel::refresh);
    refresh();
}

void TodayInfoPanel::refresh()
{
    const TodayReportModel &today = m_controller->todayReport();
    // Counts are shown as plain integers and money amounts through their own toString, in the same
    // order as the labels.
    const std::array<QString, 6> values {QString::number(today.bookings), QString::number(today.newMembers),
        QString::number(today.walkIns), today.cardIncome.toString(), today.cardConsume.toString(),
        today.refunds.toString()};
    // The loop runs over m_values, which the constructor filled with exactly six labels, so the
    // six-entry array is never overrun.
    for (qsizetype i = 0; i < m_values.size(); ++i)
        m_values[i]->setText(values[std::size_t(i)]);
}

// ---- the last seven days ----

SevenDaysPanel::SevenDaysPanel(HomeController *controller, QWidget *parent) : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("sevenDaysPanel"));
    const QString title = QStringLiteral("近7日营业情况");
    // The same title is given to the panel box and to the chart frame.
    PanelBox *box = framePanel(this, title);
    auto *more = kitText(QStringLiteral("查看更多"), TextStyles::body.in(KitTheme::blue));
    more->setObjectName(QStringLiteral("seeMoreLink"));
    GestureTool::wrap(more, [controller] { controller->jump(HomeLogic::Jump::SeeMore); });
    box->headerRow()->addWidget(more);
    m_chart = new TrendChartFrame(TrendChartSettings::home(), title);
    box->body()->addWidget(m_chart, 1);
    connect(controller, &HomeController::trendChanged, this, &SevenDaysPanel::refresh);
    connect(controller, &Controller::accountStateCleared, this, &SevenDaysPanel::refresh);
    refresh();
}

void SevenDaysPanel::refresh()
{
    // The whole series is handed over each time; the chart replaces what it showed.
    m_chart->setSeries(m_controller->trend());
}

// ---- message reminders ----

MessageRemindPanel::MessageRemindPanel(HomeController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("messageRemindPanel"));
    setFixedSize(kWidth, kHeight);
    PanelBox *box = framePanel(this, QStringLiteral("消息提醒"));
    m_lines = new QVBoxLayout;
    m_lines->setContentsMargins(0, 4, 0, 0);
    m_lines->setSpacing(10);
    box->body()->addLayout(m_lines);
    box->body()->addStretch(1);
    connect(controller, &HomeController::remindersChanged, this, &MessageRemindPanel::refresh);
    connect(controller, &Controller::accountStateCleared, this, &MessageRemindPanel::refresh);
    refresh();
}

void MessageRemindPanel::refresh()
{
    const std::optional<MessageRemindModel> &counts = m_controller->messageRemindList();
    // m_built makes the first call always build, even when the counts equal the stored default;
    // after that, equal counts skip the rebuild.
    if (m_built && counts == m_shown)
        return;
    m_built = true;
    m_shown = counts;
    clearLayout(m_lines);
    // With no counts the old lines are cleared and the panel body is left empty.
    if (!counts)
        return;
    const HomeLogic::ReminderLines lines = HomeLogic::reminderLines(*counts);
    const auto addLine = [this](const QString &text, const QString &name) {
        auto *line = new QHBoxLayout;
        line->setSpacing(8);
        auto *dot = new QWidget;
        dot->setFixedSize(6, 6);
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 3px;").arg(kRemindDot.name()));
        line->addWidget(dot);
        auto *label = kitText(text, TextStyles::body);
        label->setObjectName(name);
        // Both reminder lines lead to the same jump; only their texts and object names differ.
        GestureTool::wrap(label, [controller = m_controller] { controller->jump(HomeLogic::Jump::Reminder); });
        line->addWidget(label);
        line->addStretch(1);
        m_lines->addLayout(line);
        dot->show();
        label->show();
    };
    addLine(lines.within30, QStringLiteral("remindLine30"));
    addLine(lines.within7, QStringLiteral("remindLine7"));
}

// ---- industry news ----

IndustryNewsPanel::IndustryNewsPanel(HomeController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("industryNewsPanel"));
    setFixedWidth(MessageRemindPanel::kWidth);
    PanelBox *box = framePanel(this, QStringLiteral("行业资讯"));
    m_list = new QWidget;
    m_list->setObjectName(QStringLiteral("newsList"));
    m_cards = new QVBoxLayout(m_list);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(10);
    auto *area = new QScrollArea;
    area->setWidgetResizable(true);
    // A frame around the news cards, no control itself: Tab goes from card
    // to card, and the area scrolls to the card that has the keyboard.
    area->setFocusPolicy(Qt::NoFocus);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(m_list);
    area->setStyleSheet(QStringLiteral("QScrollArea, #newsList { background: transparent; }"));
    area->viewport()->setAutoFillBackground(false);
    m_shell = new ScrollBarShell({.child = area, .color = KitTheme::line});
    // The room under the title stays when the list is hidden.
    auto *room = new QWidget;
    auto *roomLayout = new QVBoxLayout(room);
    roomLayout->setContentsMargins(0, 0, 0, 0);
    roomLayout->addWidget(m_shell);
    box->body()->addWidget(room, 1);
    connect(controller, &HomeController::newsChanged, this, &IndustryNewsPanel::refresh);
    connect(controller, &Controller::accountStateCleared, this, &IndustryNewsPanel::refresh);
    refresh();
}

QList<QWidget *> IndustryNewsPanel::cards() const
{
    return m_list->findChildren<QWidget *>(QStringLiteral("newsCard"), Qt::FindDirectChildrenOnly);
}

void IndustryNewsPanel::refresh()
{
    const QList<IndustryNewsModel> &news = m_controller->industryNewsList();
    const auto same = [](const IndustryNewsModel &a, const IndustryNewsModel &b) {
        return a.title == b.title && a.imgs == b.imgs && a.desc == b.desc && a.link == b.link && a.date == b.date;
    };
    // The two-range std::equal also fails on a length difference, and the comparison covers title,
    // image, description, link and date.
    if (m_built && std::equal(news.begin(), news.end(), m_shown.begin(), m_shown.end(), same))
        return;
    m_built = true;
    m_shown = news;
    clearLayout(m_cards);
    // An empty list hides the scroll shell, while the surrounding room keeps the body's space.
    m_shell->setVisible(!news.isEmpty());
    for (const IndustryNewsModel &item : news) {
        auto *card = new QWidget;
        card->setObjectName(QStringLiteral("newsCard"));
        card->setFixedSize(kCardWidth, kCardHeight);
        card->setAttribute(Qt::WA_StyledBackground);
        card->setStyleSheet(
            QStringLiteral("#newsCard { background: %1; border-radius: 6px; } QLabel { background: transparent; }")
                .arg(cssColor(KitTheme::newsCard)));
        auto *lines = new QVBoxLayout(card);
        lines->setContentsMargins(12, 10, 12, 10);
        lines->setSpacing(6);
        // The text is elided to the given pixel width in the style's font, and the full text is
        // kept as the tooltip.
        const auto elided = [](const QString &text, const TextStyle &style, int width) {
            auto *label = kitText(QString(), style);
            label->setText(QFontMetrics(style.font()).elidedText(text, Qt::ElideRight, width));
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            label->setToolTip(text);
            return label;
        };
        auto *titleRow = new QHBoxLayout;
        titleRow->setSpacing(8);
        auto *bar = new QWidget;
        bar->setFixedSize(3, 14);
        bar->setStyleSheet(QStringLiteral("background: %1; border-radius: 1px;").arg(cssColor(KitTheme::blue)));
        titleRow->addWidget(bar);
        // The title's width is the card width minus the 12 px margins on each side and the 3 px
        // bar with its 8 px spacing.
        auto *title = elided(item.title.value_or(QString()), TextStyles::bodyBold, kCardWidth - 24 - 11);
        title->setObjectName(QStringLiteral("newsTitle"));
        titleRow->addWidget(title, 1);
        lines->addLayout(titleRow);
        auto *desc
            = elided(item.desc.value_or(QString()), TextStyles::caption.in(KitTheme::textSecondary), kCardWidth - 24);
        desc->setObjectName(QStringLiteral("newsDesc"));
        lines->addWidget(desc);
        auto *date
            = elided(item.date.value_or(QString()), TextStyles::caption.in(KitTheme::textMuted), kCardWidth - 24);
        date->setObjectName(QStringLiteral("newsDate"));
        lines->addWidget(date);
        const QString link = item.link.value_or(QString());
        // The link is copied per card, so each card opens its own address even after m_shown
        // changes.
        GestureTool::wrap(card, [controller = m_controller, link] { controller->linkToBrowser(link); });
        m_cards->addWidget(card, 0, Qt::AlignHCenter);
        card->show();
    }
    // A trailing stretch keeps the cards packed at the top when they do not fill the area.
    m_cards->addStretch(1);
}

// ---- the promotional image ----

AdvertisementBox::AdvertisementBox(HomeController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("advertisementBox"));
    setFixedSize(kWidth, kHeight);
    connect(controller, &HomeController::advertisementChanged, this, &AdvertisementBox::refresh);
    connect(controller, &Controller::accountStateCleared, this, &AdvertisementBox::refresh);
    refresh();
}

QImage AdvertisementBox::decode(const QByteArray &bytes, const QSize &size)
{
    // Raster formats are tried first; empty bytes return the null image at once without trying
    // SVG.
    QImage image = QImage::fromData(bytes);
    if (!image.isNull() || bytes.isEmpty())
        return image;
    QSvgRenderer svg(bytes);
    if (!svg.isValid())
        return QImage();
    // Drawn at the box's size (twice for sharp screens) in its own proportions.
    QSize drawn = svg.defaultSize().isEmpty() ? size * 2 : svg.defaultSize();
    drawn = drawn.scaled(size * 2, Qt::KeepAspectRatioByExpanding);
    image = QImage(drawn, QImage::Format_ARGB32_Premultiplied);
    // The new image memory is filled with KitTheme::none before rendering, so areas the SVG leaves
    // untouched hold that colour rather than leftover bytes.
    image.fill(KitTheme::none);
    QPainter painter(&image);
    svg.render(&painter);
    return image;
}

void AdvertisementBox::refresh()
{
    const IndustryNewsModel &ad = m_controller->advertisement();
    m_link = ad.link.value_or(QString());
    setCursor(m_link.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    // Reached by Tab while it has a link; a click opens it and leaves the
    // keyboard where it was, as the kit's controls do.
    setFocusPolicy(m_link.isEmpty() ? Qt::NoFocus : Qt::TabFocus);
    // To assistive tools a link that opens as a click does, called by what the
    // item says of itself; without a link only a picture.
    if (m_link.isEmpty()) {
        KitAccessible::expose(this, QAccessible::Graphic, {});
        setAccessibleName(QString());
    } else {
        KitAccessible::expose(this, QAccessible::Link, [this] { open(); });
        const QString title = ad.title.value_or(QString()).trimmed();
        const QString desc = ad.desc.value_or(QString()).trimmed();
        setAccessibleName(!title.isEmpty() ? title : !desc.isEmpty() ? desc : m_link);
    }
    // Without a link no image address is kept, so the picture is neither loaded nor drawn.
    const QString address = m_link.isEmpty() ? QString() : ad.imgs.value_or(QString());
    // An unchanged address keeps the current image and skips reloading, while focus, cursor and
    // accessible name above are still updated.
    if (address == m_imageAddress)
        return;
    m_imageAddress = address;
    m_image = QImage();
    update();
    if (address.isEmpty())
        return;
    RemoteImage::instance().load(address, this, [this, address](const QByteArray &body) {
        // A reply for an address that has since been replaced is dropped, so a slow old reply
        // cannot overwrite a newer image.
        if (address != m_imageAddress)
            return;
        // The decode size is the box's size when the reply arrives.
        m_image = decode(body, size());
        update();
    });
}

void AdvertisementBox::paintEvent(QPaintEvent *)
{
    if (m_link.isEmpty() || m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Cover the box: scale until both sides fill it, then crop the middle.
    const QSizeF scaled = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    const double factor = scaled.width() / m_image.width();
    // For example, a 400×200 image in a 100×100 box scales to 200×100, giving a factor of 0.5, and
    // the source becomes x 100, y 0, 200×200: the middle of the image.
    const QRectF source((scaled.width() - width()) / 2 / factor, (scaled.height() - height()) / 2 / factor,
        width() / factor, height() / factor);
    painter.drawImage(QRectF(rect()), m_image, source);
    if (KitFocus::showsRing(this)) {
        painter.setPen(QPen(KitTheme::focusRing, KitTheme::focusRingWidth));
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void AdvertisementBox::open()
{
    if (!m_link.isEmpty())
        m_controller->linkToBrowser(m_link);
}

void AdvertisementBox::mouseReleaseEvent(QMouseEvent *event)
{
    // It opens only on a left-button release inside the box; the base handler still receives the
    // event.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        open();
    QWidget::mouseReleaseEvent(event);
}

void AdvertisementBox::keyPressEvent(QKeyEvent *event)
{
    if (KitFocus::isWorkKey(event)) {
        // Auto-repeat is ignored, so holding the key opens the link once; a work key is consumed
        // either way.
        if (!event->isAutoRepeat())
            open();
        return;
    }
    QWidget::keyPressEvent(event);
}
