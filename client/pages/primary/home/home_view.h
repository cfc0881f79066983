#pragma once

#include <QWidget>

class AdvertisementBox;
class HomeController;
class IndustryNewsPanel;
class MessageRemindPanel;
class SetupBanner;
class SevenDaysPanel;
class TodayInfoPanel;

// The home dashboard's page, built inside the shell's page frame. It registers
// nothing: the shell registers the HomeController, which it reads and whose
// signals it follows, each panel its own.
// The left column holds the set-up banner (and the gap under it while it is
// shown), the three quick-function cards, today's figures and the last seven
// days; the 340-wide right column the reminders, the news and the
// promotional image. Object name "homePage".
class HomeIndexPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRightColumnWidth = 340;
    static constexpr int kGap = 16;

    explicit HomeIndexPage(QWidget *parent = nullptr);

    SetupBanner *setupBanner() const { return m_banner; }
    QWidget *bannerGap() const { return m_bannerGap; }
    TodayInfoPanel *todayInfo() const { return m_today; }
    SevenDaysPanel *sevenDays() const { return m_sevenDays; }
    MessageRemindPanel *messageRemind() const { return m_remind; }
    IndustryNewsPanel *industryNews() const { return m_news; }
    AdvertisementBox *advertisement() const { return m_ad; }

private:
    QWidget *buildHomePageContent(HomeController *controller);
    void refreshBannerGap();

    HomeController *m_controller = nullptr;
    SetupBanner *m_banner = nullptr;
    QWidget *m_bannerGap = nullptr;
    TodayInfoPanel *m_today = nullptr;
    SevenDaysPanel *m_sevenDays = nullptr;
    MessageRemindPanel *m_remind = nullptr;
    IndustryNewsPanel *m_news = nullptr;
    AdvertisementBox *m_ad = nullptr;
};
