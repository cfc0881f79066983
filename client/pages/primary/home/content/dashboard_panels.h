#pragma once

#include "model/industry_news_model.h"
#include "model/report_figures.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class HomeController;
class QLabel;
class QPropertyAnimation;
class QVBoxLayout;
class TrendChartFrame;

// The set-up banner: "完成以下设置，即可进行场地预定" and the three steps
// with their circles, dots and "已设置"/"去设置". 96 high, or 0 once all
// three steps are done; the height moves over 300 ms. Object name
// "setupBanner"; the links "setupLink1" to "setupLink3".
class SetupBanner : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int bannerHeight READ bannerHeight WRITE setBannerHeight)
public:
    static constexpr int kHeight = 96;
    static constexpr int kAnimationMs = 300;

    explicit SetupBanner(HomeController *controller, QWidget *parent = nullptr);
    void refresh();

    int bannerHeight() const { return maximumHeight(); }
    void setBannerHeight(int height);
    // The height it is moving to (or has).
    int targetHeight() const { return m_target; }
    bool isAnimating() const;

private:
    void build();

    HomeController *m_controller;
    QPropertyAnimation *m_animation = nullptr;
    int m_target = 0;
    int m_shownStep = -1;
};

// "今日营业情况": six figures, each label over its value. Object name
// "todayInfoPanel"; values "todayBookings" … "todayRefunds".
class TodayInfoPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 130;

    explicit TodayInfoPanel(HomeController *controller, QWidget *parent = nullptr);
    void refresh();

private:
    HomeController *m_controller;
    QList<QLabel *> m_values;
};

// "近7日营业情况" with "查看更多" and the chart in its frame, never
// scrolling. Object name "sevenDaysPanel"; the link "seeMoreLink".
class SevenDaysPanel : public QWidget {
    Q_OBJECT
public:
    explicit SevenDaysPanel(HomeController *controller, QWidget *parent = nullptr);
    void refresh();

    TrendChartFrame *chartFrame() const { return m_chart; }

private:
    HomeController *m_controller;
    TrendChartFrame *m_chart = nullptr;
};

// "消息提醒", 340 x 120: nothing under the title while the counts are
// empty, else two lines that open the member cards. Object name
// "messageRemindPanel"; lines "remindLine30" and "remindLine7".
class MessageRemindPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 340;
    static constexpr int kHeight = 120;

    explicit MessageRemindPanel(HomeController *controller, QWidget *parent = nullptr);
    void refresh();

private:
    HomeController *m_controller;
    QVBoxLayout *m_lines = nullptr;
    // The counts the lines show; nothing is built before the first refresh.
    std::optional<MessageRemindModel> m_shown;
    bool m_built = false;
};

// "行业资讯": a card of 300 x 94 per news item, scrolling in the slim
// scrollbar; a click on a card opens its link. Object name
// "industryNewsPanel"; cards "newsCard".
class IndustryNewsPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCardWidth = 300;
    static constexpr int kCardHeight = 94;

    explicit IndustryNewsPanel(HomeController *controller, QWidget *parent = nullptr);
    void refresh();

    QList<QWidget *> cards() const;

private:
    HomeController *m_controller;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_cards = nullptr;
    QWidget *m_shell = nullptr;
    QList<IndustryNewsModel> m_shown;
    bool m_built = false;
};

// The promotional image, 340 x 122, scaled to cover the box and cropped.
// Empty space answering no click while the item has no link; the image is
// fetched from its address by RemoteImage. Object name "advertisementBox".
class AdvertisementBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 340;
    static constexpr int kHeight = 122;

    explicit AdvertisementBox(HomeController *controller, QWidget *parent = nullptr);
    void refresh();

    const QImage &image() const { return m_image; }
    bool isClickable() const { return !m_link.isEmpty(); }

    // The picture in `bytes` (any image format Qt reads, or SVG); null when
    // they hold none.
    static QImage decode(const QByteArray &bytes, const QSize &size);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void open();

    HomeController *m_controller;
    QString m_link;
    QString m_imageAddress;
    QImage m_image;
};
