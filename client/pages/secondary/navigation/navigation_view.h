#pragma once

#include "widget/kit_popup_list.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

class NavigationController;
class QLabel;
class QStackedWidget;

// One section's tile in the navigation pane (70 x 73): the section's image
// above its label; the selected tile is white with rounded left corners.
// Object name "navTile_<key>".
class NavigationTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 70;
    static constexpr int kHeight = 73;

    NavigationTile(const QString &key, const QString &label, QWidget *parent = nullptr);

    const QString &key() const { return m_key; }
    const QString &label() const { return m_label; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // The colour the label is drawn in now.
    QColor labelColor() const;

    QSize sizeHint() const override { return {kWidth, kHeight}; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_key;
    QString m_label;
    QPixmap m_image;
    QPixmap m_selectedImage;
    bool m_selected = false;
};

// The signed-in user in the app bar: round avatar, name, and on a press the
// menu with "退出登录". Object name "navUserBlock"; the menu "navUserMenu".
class NavigationUserBlock : public QWidget {
    Q_OBJECT
public:
    static inline const QString kDefaultAvatar = QStringLiteral("assets/images/default_avatar.png");

    explicit NavigationUserBlock(NavigationController *controller, QWidget *parent = nullptr);

    // The application image that the avatar shows for `icon`: the image it
    // names, or the default avatar when it is empty or names no image of
    // the application.
    static QString avatarImageFor(const QString &icon);
    const QString &shownAvatar() const { return m_shownAvatar; }
    // The menu with "退出登录" while it is open, or nullptr.
    KitPopupList *menu() const { return m_menu; }
    KitPopupList *openMenu();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void refresh();

    NavigationController *m_controller;
    QLabel *m_avatar;
    QLabel *m_name;
    QPointer<KitPopupList> m_menu;
    QString m_shownAvatar;
};

// The navigation shell: the app bar over the pane of the sections the signed
// in role shows and the selected section's page. Object name "shellScreen".
class NavigationPage : public QWidget {
    Q_OBJECT
public:
    explicit NavigationPage(QWidget *parent = nullptr);

    NavigationController *controller() const { return m_controller; }
    const QList<NavigationTile *> &tiles() const { return m_tiles; }
    QStackedWidget *pages() const { return m_pages; }

private:
    QWidget *buildAppBar();
    QWidget *buildPane();
    void buildSections();
    void showSelection();

    NavigationController *m_controller;
    QList<NavigationTile *> m_tiles;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_emptyPage = nullptr;
    QLabel *m_orgName = nullptr;
};
