/*
 * Builds the home dashboard page: it looks up the registered HomeController, builds a stretching
 * left column and a fixed-width right column of panels, each handed the controller, and wraps them
 * in NavigationContent. Each panel follows the controller's signals on its own; the page itself
 * only keeps the gap under the set-up banner in step with the banner's visibility. Without a
 * controller the page shows an empty widget and connects nothing.
 */
#include "pages/primary/home/home_view.h"

#include "pages/primary/home/content/dashboard_panels.h"
#include "pages/primary/home/home_controller.h"
#include "widget/navigation_content.h"
#include "session/controller_registry.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/common_button.h"
#include "widget/kit_painting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <array>

namespace {

constexpr int kQuickCardHeight = 96;

// The three quick-function cards.
QWidget *buildTopQuickFunc(HomeController *controller)
{
    struct Card {
        const char *image;
        const char *title;
        const char *name;
        HomeLogic::Jump jump;
    };
    // Each entry holds the icon path, title, object name and jump of one card; their order is the
    // left-to-right order of the row.
    static constexpr std::array<Card, 3> kCards {{
        {"assets/images/tf_venue.png", "场地预定", "quickVenueBooking", HomeLogic::Jump::VenueBooking},
        {"assets/images/tf_card.png", "会员办卡", "quickMemberCard", HomeLogic::Jump::MemberCard},
        {"assets/images/tf_control.png", "场地管理", "quickVenueManagement", HomeLogic::Jump::VenueManagement},
    }};
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("quickFunctions"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(HomeIndexPage::kGap);
    for (const Card &card : kCards) {
        auto *face = new QWidget;
        auto *inside = new QHBoxLayout(face);
        inside->setContentsMargins(24, 0, 24, 0);
        inside->setSpacing(16);
        // The stretches on both sides centre the icon and title within the card.
        inside->addStretch(1);
        auto *image = new QLabel;
        const QPixmap pixmap = kitImage(QString::fromLatin1(card.image));
        // A missing image leaves the label empty but still 56 by 56, so the three titles stay
        // aligned.
        if (!pixmap.isNull())
            image->setPixmap(pixmap.scaled(56, 56, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        image->setFixedSize(56, 56);
        inside->addWidget(image);
        inside->addWidget(kitText(QString::fromUtf8(card.title), TextStyles::title));
        inside->addStretch(1);
        const HomeLogic::Jump jump = card.jump;
        // The press handler captures the controller pointer and the jump by value and calls
        // controller->jump with them.
        auto *button = new CommonButton({.height = kQuickCardHeight,
            .onPressed = [controller, jump] { controller->jump(jump); },
            .child = face,
            .backgroundColor = KitTheme::surface,
            .showBorder = true,
            .borderSide = {KitTheme::line, 1},
            .radius = 8});
        button->setObjectName(QLatin1String(card.name));
        // Stretch factor 1 on every card makes the three share the row's width equally.
        line->addWidget(button, 1);
    }
    return row;
}

} // namespace

HomeIndexPage::HomeIndexPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("homePage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // May be null; the rest of the constructor branches on it.
    m_controller = ControllerRegistry::find<HomeController>();
    // The shell registers the controller before it builds the page; without
    // one there is nothing to show.
    QWidget *content = m_controller ? buildHomePageContent(m_controller) : new QWidget;
    layout->addWidget(new NavigationContent(content));
    if (m_controller) {
        // The gap is re-evaluated when the step changes and when account state is cleared, and
        // once right away so that it matches the step at construction.
        connect(m_controller, &HomeController::settingStepChanged, this, &HomeIndexPage::refreshBannerGap);
        connect(m_controller, &Controller::accountStateCleared, this, &HomeIndexPage::refreshBannerGap);
        refreshBannerGap();
    }
}

QWidget *HomeIndexPage::buildHomePageContent(HomeController *controller)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("homeContent"));
    auto *columns = new QHBoxLayout(content);
    // The same kGap serves as the outer margin, the column spacing and the spacing between panels.
    columns->setContentsMargins(kGap, kGap, kGap, kGap);
    columns->setSpacing(kGap);

    auto *left = new QVBoxLayout;
    left->setSpacing(0);
    m_banner = new SetupBanner(controller);
    left->addWidget(m_banner);
    m_bannerGap = new QWidget;
    m_bannerGap->setObjectName(QStringLiteral("setupBannerGap"));
    // A fixed-height widget rather than layout spacing, so that it can be hidden with the banner.
    m_bannerGap->setFixedHeight(kGap);
    left->addWidget(m_bannerGap);
    left->addWidget(buildTopQuickFunc(controller));
    left->addSpacing(kGap);
    m_today = new TodayInfoPanel(controller);
    left->addWidget(m_today);
    left->addSpacing(kGap);
    m_sevenDays = new SevenDaysPanel(controller);
    // The seven-day panel takes whatever height the left column has left over.
    left->addWidget(m_sevenDays, 1);
    columns->addLayout(left, 1);

    auto *rightColumn = new QWidget;
    rightColumn->setObjectName(QStringLiteral("homeRightColumn"));
    rightColumn->setFixedWidth(kRightColumnWidth);
    auto *right = new QVBoxLayout(rightColumn);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(kGap);
    m_remind = new MessageRemindPanel(controller);
    right->addWidget(m_remind);
    m_news = new IndustryNewsPanel(controller);
    // Only the news panel stretches; the reminders and the image keep their own sizes.
    right->addWidget(m_news, 1);
    m_ad = new AdvertisementBox(controller);
    right->addWidget(m_ad);
    columns->addWidget(rightColumn);
    return content;
}

// Only connected when a controller exists, so m_bannerGap and m_controller are set whenever this
// runs. Example: with 2 steps done the gap is visible, with 3 it is hidden.
void HomeIndexPage::refreshBannerGap()
{
    // The gap goes at once; the banner itself shrinks or grows.
    m_bannerGap->setVisible(HomeLogic::setupBanner(m_controller->settingStep()).shown);
}
