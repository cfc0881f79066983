/*
 * Builds the signed-in shell: an app bar with logo, organisation name and user block, a
 * fixed-width pane of section tiles and a stack of section pages. NavigationPage takes the run's
 * NavigationController from the registry and creates one page and one tile per section the stored
 * role shows, in the same order, so a tile's position is its page's index. It then hands the
 * module list to the controller. Tile clicks go to the controller's selectSection, and the
 * controller's signals come back to mark the selected tile, switch the page and rename the bar.
 * NavigationUserBlock shows the user's avatar and name and opens a one-row sign-out menu.
 */
#include "pages/secondary/navigation/navigation_view.h"

#include "pages/primary/booking/booking_view.h"
#include "pages/primary/finance/finance_view.h"
#include "pages/primary/home/home_view.h"
#include "pages/primary/member/member_view.h"
#include "pages/primary/setting/setting_view.h"
#include "pages/primary/statement/statement_view.h"
#include "widget/navigation_content.h"
#include "pages/secondary/navigation/navigation_controller.h"
#include "pages/secondary/navigation/navigation_logic.h"
#include "session/controller_registry.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_data.h"
#include "tools/storage_keys.h"
#include "widget/kit_accessible.h"
#include "widget/kit_focus.h"
#include "widget/kit_popup_list.h"
#include "widget/window_buttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>
#include <type_traits>

namespace {

const QColor kBarColor = KitTheme::frame;
const QColor kStripColor = KitTheme::strip;
constexpr int kPaneWidth = 76;

QPixmap applicationImage(const QString &name)
{
    // Looks only in the application's compiled-in resources, never on disk; a missing name gives a
    // null pixmap.
    return QPixmap(QStringLiteral(":/") + name);
}

QWidget *solidBlock(const QColor &colour, const QSize &size, const QString &objectName)
{
    // Filled through the palette's Window role with autofill on, so no paint handler is needed.
    auto *block = new QWidget;
    block->setObjectName(objectName);
    block->setFixedSize(size);
    block->setAutoFillBackground(true);
    QPalette palette = block->palette();
    palette.setColor(QPalette::Window, colour);
    block->setPalette(palette);
    return block;
}

void fillWith(QWidget *widget, const QColor &colour)
{
    // Without autofill the Window colour set below would not be painted.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

QPixmap roundAvatar(const QPixmap &source, int diameter)
{
    QPixmap round(diameter, diameter);
    round.fill(KitTheme::none);
    QPainter painter(&round);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(0, 0, diameter, diameter);
    painter.setClipPath(circle);
    // The source is scaled to cover the square and drawn from the top-left, so the overflow on the
    // right or bottom is cut off. For example, a 64x48 image at diameter 32 becomes about 43x32,
    // and its right 11 px fall outside the circle.
    painter.drawPixmap(
        0, 0, source.scaled(diameter, diameter, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    return round;
}

// The page of `module`'s section; the dashboard's controller is the shell's
// to register, every other page registers its own.
QWidget *makeSectionPage(int module)
{
    QWidget *page = nullptr;
    NavigationSections::withModule(module, [&page](const auto &section) {
        using Section = std::decay_t<decltype(section)>;
        if (section.registeredByShell)
            ControllerRegistry::putIfAbsent<typename Section::Controller>();
        page = new typename Section::Page;
    });
    // A module missing from the table still gets a blank page, so every tile position keeps a
    // matching page index.
    return page ? page : new QWidget;
}

} // namespace

// --- NavigationTile ---------------------------------------------------------

NavigationTile::NavigationTile(const QString &key, const QString &label, QWidget *parent)
    : QWidget(parent), m_key(key), m_label(label),
      m_image(applicationImage(QStringLiteral("assets/images/") + key + QStringLiteral(".png"))),
      m_selectedImage(applicationImage(QStringLiteral("assets/images/") + key + QStringLiteral("_sel.png")))
{
    setObjectName(QStringLiteral("navTile_") + key);
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
    // No repaints on hover, since paintEvent draws nothing that depends on it.
    setAttribute(Qt::WA_Hover, false);
    // Keyboard activation emits the same clicked signal as a mouse release, so both reach the
    // page's selectSection connection.
    KitFocus::makeReachable(
        this, [this] { Q_EMIT clicked(); }, 10);
    // The label is painted, not a child to take the name from.
    setAccessibleName(label);
    // The selected state is read from m_selected each time it is queried.
    KitAccessible::describe(this, QAccessible::PageTab, [this] { return m_selected; });
}

void NavigationTile::setSelected(bool selected)
{
    // showSelection calls this for every tile on each selection; unchanged tiles skip the repaint.
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QColor NavigationTile::labelColor() const
{
    return m_selected ? KitTheme::blue : KitTheme::navLabel;
}

void NavigationTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_selected) {
        // Rounded on the left only: the tile runs into the page on its right.
        constexpr qreal r = 10;
        // The path starts at the top-right, runs left to x = r and arcs round the top-left corner.
        // It runs down the left edge, arcs round the bottom-left corner and returns to the
        // bottom-right, giving both left corners a radius of 10 px.
        QPainterPath shape;
        shape.moveTo(width(), 0);
        shape.lineTo(r, 0);
        shape.arcTo(QRectF(0, 0, 2 * r, 2 * r), 90, 90);
        shape.lineTo(0, height() - r);
        shape.arcTo(QRectF(0, height() - 2 * r, 2 * r, 2 * r), 180, 90);
        shape.lineTo(width(), height());
        shape.closeSubpath();
        painter.fillPath(shape, KitTheme::surface);
    }

    // The content is centred in the tile less 6 px at its right.
    const int contentWidth = width() - 6;
    const QPixmap &source = m_selected ? m_selectedImage : m_image;
    constexpr int imageHeight = 37;
    constexpr int gap = 2;
    const QFont font = TextStyles::captionMedium.font();
    const QFontMetrics metrics(font);
    const int textHeight = metrics.height();
    // Image, gap and one text line are centred vertically as a block; in a 70 px high tile with a
    // 16 px text line, top = (70 - 37 - 2 - 16) / 2 = 7.
    const int top = (height() - imageHeight - gap - textHeight) / 2;
    if (!source.isNull()) {
        // Scaled in device pixels (37 times the pixmap's ratio) and drawn into a 37 px logical
        // rect, so a high-density image stays sharp. The width is turned back into logical pixels
        // through the image's ratio.
        const QPixmap image = source.scaledToHeight(imageHeight * source.devicePixelRatio(), Qt::SmoothTransformation);
        const int imageWidth = qRound(image.width() / image.devicePixelRatio());
        painter.drawPixmap(QRect((contentWidth - imageWidth) / 2, top, imageWidth, imageHeight), image);
    }
    painter.setFont(font);
    painter.setPen(labelColor());
    // The text spans the same content width as the image, so label and image share one centre
    // line.
    painter.drawText(QRect(0, top + imageHeight + gap, contentWidth, textHeight), Qt::AlignCenter, m_label);
}

void NavigationTile::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a left-button release inside the tile counts, so pressing and then dragging off the
    // tile cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

// --- NavigationUserBlock ----------------------------------------------------

NavigationUserBlock::NavigationUserBlock(NavigationController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("navUserBlock"));
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    m_avatar = new QLabel;
    m_avatar->setObjectName(QStringLiteral("navAvatar"));
    m_avatar->setFixedSize(32, 32);
    m_avatar->setAttribute(Qt::WA_TranslucentBackground);
    m_name = new QLabel;
    m_name->setObjectName(QStringLiteral("navUserName"));
    m_name->setFont(TextStyles::captionMedium.font());
    m_name->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(KitTheme::navUserName)));
    row->addWidget(m_avatar);
    row->addWidget(m_name);

    // Keyboard activation opens the menu just as a left press does.
    KitFocus::makeReachable(this, [this] { openMenu(); });
    KitAccessible::describe(this, QAccessible::ButtonMenu);

    // Each of the three signals rebuilds both avatar and name from the controller.
    connect(controller, &NavigationController::userNameChanged, this, &NavigationUserBlock::refresh);
    connect(controller, &NavigationController::userIconChanged, this, &NavigationUserBlock::refresh);
    connect(controller, &Controller::accountStateCleared, this, &NavigationUserBlock::refresh);
    // Shows the current values before any signal arrives.
    refresh();
}

QString NavigationUserBlock::avatarImageFor(const QString &icon)
{
    // Only images compiled into the application are shown: a name from the
    // service never reaches the file system.
    if (icon.startsWith(QLatin1String("assets/images/")) && !applicationImage(icon).isNull())
        return icon;
    // For example, "assets/images/a.png" is kept only if that resource exists, while "/tmp/a.png"
    // or an empty icon gets the default.
    return kDefaultAvatar;
}

void NavigationUserBlock::refresh()
{
    // Keeps the resolved path, not the controller's raw icon name.
    m_shownAvatar = avatarImageFor(m_controller->userIcon());
    m_avatar->setPixmap(roundAvatar(applicationImage(m_shownAvatar), 32));
    m_name->setText(m_controller->userName());
}

KitPopupList *NavigationUserBlock::openMenu()
{
    // Under the user's name, its right edge at the block's, inside the window.
    KitPopupList::Options options;
    options.look.rowHeight = KitTheme::menuRowHeight;
    options.look.text = TextStyles::captionBold.in(KitTheme::menuText);
    options.look.inset = 24;
    options.minWidth = 120;
    options.alignment = Qt::AlignRight;
    options.objectName = QStringLiteral("navUserMenu");
    // The menu action holds a QPointer, so a click after the controller is gone does nothing.
    const QPointer<NavigationController> controller(m_controller);
    m_menu = KitPopupList::open(this,
        {{QStringLiteral("退出登录"),
            [controller] {
                if (controller)
                    controller->signOut();
            }}},
        options);
    // Returned as well as stored, so a caller can reach the menu just opened.
    return m_menu;
}

void NavigationUserBlock::mousePressEvent(QMouseEvent *event)
{
    // Opens on press, whereas tiles react on release.
    if (event->button() == Qt::LeftButton)
        openMenu();
}

// --- NavigationPage ---------------------------------------------------------

NavigationPage::NavigationPage(QWidget *parent)
    : QWidget(parent),
      // The registry keeps the first controller of the run; only that one's
      // start hook runs (the full load with both caches).
      m_controller(ControllerRegistry::putIfAbsent<NavigationController>())
{
    setObjectName(QStringLiteral("shellScreen"));
    fillWith(this, kBarColor);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildAppBar());

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    m_pages = new QStackedWidget;
    m_pages->setObjectName(QStringLiteral("navPages"));
    QWidget *pane = buildPane();
    body->addWidget(pane);
    body->addWidget(m_pages, 1);
    column->addLayout(body, 1);

    // Must follow buildPane: it fills m_pages and m_tiles, which the loop below adds to the pane.
    // It also passes the module list to the controller before any selection is shown.
    buildSections();
    // buildPane always gives the pane a QVBoxLayout, so this cast holds.
    auto *paneColumn = static_cast<QVBoxLayout *>(pane->layout());
    for (int position = 0; position < m_tiles.size(); ++position) {
        NavigationTile *tile = m_tiles.at(position);
        // Right-aligned so the selected tile's square right edge meets the pages.
        paneColumn->addWidget(tile, 0, Qt::AlignRight);
        // position indexes the tile, its page in m_pages and its module in the controller's
        // moduleList alike, since all three come from one pass over the same sections.
        connect(tile, &NavigationTile::clicked, this, [this, position] { m_controller->selectSection(position); });
    }
    // Keeps the tiles packed at the top of the pane.
    paneColumn->addStretch(1);
    // The keyboard starts on the section page shown, not in the app bar.
    KitFocus::setEntry(this, m_pages);

    connect(m_controller, &NavigationController::selectedIndexChanged, this, &NavigationPage::showSelection);
    connect(m_controller, &NavigationController::orgNameChanged, this,
        [this] { m_orgName->setText(m_controller->orgName()); });
    // After an account clear, both the bar's name and the selection are read again from the
    // controller.
    connect(m_controller, &Controller::accountStateCleared, this, [this] {
        m_orgName->setText(m_controller->orgName());
        showSelection();
    });
    // Initial sync with the controller's selectedIndex, 0 in a fresh state, which marks the first
    // tile.
    showSelection();
}

QWidget *NavigationPage::buildAppBar()
{
    auto *appBar = new QWidget;
    appBar->setObjectName(QStringLiteral("navAppBar"));
    // 25 px drag strip plus the 50 px bar below it.
    appBar->setFixedHeight(75);
    fillWith(appBar, kBarColor);
    auto *column = new QVBoxLayout(appBar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new DragStrip(25, kStripColor));

    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("navBar"));
    bar->setFixedHeight(50);
    fillWith(bar, kBarColor);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(0);

    auto *logo = new QLabel;
    logo->setObjectName(QStringLiteral("navLogo"));
    const QPixmap logoImage = applicationImage(QStringLiteral("assets/images/nav_logo.png"));
    // The label is 27 px high whether or not the logo loaded, so a missing image does not shift
    // the bar.
    if (!logoImage.isNull())
        logo->setPixmap(logoImage.scaledToHeight(27, Qt::SmoothTransformation));
    logo->setFixedHeight(27);
    row->addWidget(logo);
    row->addSpacing(18);
    row->addWidget(solidBlock(kStripColor, QSize(2, 15), QStringLiteral("navSeparator")));
    row->addSpacing(18);
    m_orgName = new QLabel(m_controller->orgName());
    m_orgName->setObjectName(QStringLiteral("navOrgName"));
    m_orgName->setFont(TextStyles::subtitle.font());
    m_orgName->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(KitTheme::navOrgName)));
    row->addWidget(m_orgName);
    row->addStretch(1);
    // Created without a parent; adding it to the row's layout puts it under the bar.
    row->addWidget(new NavigationUserBlock(m_controller));

    column->addWidget(bar);
    return appBar;
}

QWidget *NavigationPage::buildPane()
{
    auto *pane = new QWidget;
    pane->setObjectName(QStringLiteral("navPane"));
    pane->setFixedWidth(kPaneWidth);
    fillWith(pane, KitTheme::frame);
    auto *column = new QVBoxLayout(pane);
    // 10 px above the first tile and below the stretch, 4 px between tiles.
    column->setContentsMargins(0, 10, 0, 10);
    column->setSpacing(4);
    return pane;
}

void NavigationPage::buildSections()
{
    // The role is read once here, and a later change to the stored value does not rebuild pages or
    // tiles. The module list is handed on even when empty, which tells the registry that no
    // section controller is shown.
    const QList<NavigationSection> sections = NavigationSections::forRole(StorageKeys::roleId.value());
    QList<int> modules;
    for (const NavigationSection &section : sections) {
        m_pages->addWidget(makeSectionPage(section.module));
        m_tiles.append(new NavigationTile(section.key, section.label));
        modules.append(section.module);
    }
    // With no sections, the message becomes the only page while m_tiles stays empty, so
    // showSelection never changes the current page.
    if (sections.isEmpty()) {
        auto *message = new QLabel(QStringLiteral("当前账号没有可使用的功能模块，请联系管理员分配角色权限"));
        message->setObjectName(QStringLiteral("navNoSection"));
        message->setAlignment(Qt::AlignCenter);
        message->setFont(TextStyles::body.font());
        message->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(KitTheme::textMuted)));
        m_emptyPage = new NavigationContent(message);
        m_pages->addWidget(m_emptyPage);
    }
    // A full load waiting for this list goes on now.
    m_controller->setModuleList(modules);
}

void NavigationPage::showSelection()
{
    // Every tile is set, which also deselects the one selected before.
    const int selected = m_controller->selectedIndex();
    for (int position = 0; position < m_tiles.size(); ++position)
        m_tiles.at(position)->setSelected(position == selected);
    // An index with no tile leaves the stack as it is, for example index 0 when the role shows no
    // section.
    if (selected >= 0 && selected < m_tiles.size())
        m_pages->setCurrentIndex(selected);
}
