/*
 * Builds a right-hand drawer in its parent's area: a fixed-width panel with a header, divider, the
 * given content and an optional footer, plus a shadow widget that is a sibling of the drawer.
 * setOpen animates the panelWidth property between 0 and the open width. Each step reaches place
 * through setPanelWidth, which pins that much of the drawer to the parent's right edge, sizes it
 * to the window's height less the app bar and puts the shadow just left of it. Resizes of the
 * parent or window, caught by event filters, call place too. Opening and closing also move the
 * keyboard focus through takeFocus and giveFocusBack, handing it between drawers of the same
 * parent.
 */
#include "widget/my_drawer.h"

#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/close_icon.h"
#include "widget/common_button.h"
#include "widget/content_mask.h"
#include "widget/gesture_tool.h"
#include "widget/kit_accessible.h"
#include "widget/kit_painting.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace {

constexpr int kShadowReach = 8;

// The drop shadow left of the panel (the frame colour at 30 %, blur 3, moved 5 px
// left); it lets clicks through to the mask.
class DrawerShadow : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The gradient is strongest at the right end, next to the panel, and fades to nothing at
        // the left.
        QLinearGradient gradient(width(), 0, 0, 0);
        QColor strong = KitTheme::frame;
        strong.setAlphaF(0.3);
        QColor none = strong;
        none.setAlphaF(0.0);
        gradient.setColorAt(0.0, strong);
        QColor middle = KitTheme::frame;
        middle.setAlpha(40);
        gradient.setColorAt(5.0 / kShadowReach, middle);
        gradient.setColorAt(1.0, none);
        painter.fillRect(rect(), gradient);
    }
};

// The white panel: every click inside stays inside.
class DrawerPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), KitTheme::surface); }
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
};

class Divider : public QWidget {
public:
    Divider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), KitTheme::lineSoft); }
};

// Confirm buttons are filled and have no border; cancel buttons use the surface colour with the 1
// px cancel border. An empty action leaves onPressed empty.
CommonButton *footerButton(const QString &text, bool confirm, std::function<void()> action)
{
    CommonButton::Params params;
    params.width = 80;
    params.height = 30;
    params.onPressed = std::move(action);
    params.child = kitText(text, TextStyles::bodyBold.in(confirm ? KitTheme::textOnFill : KitTheme::text));
    params.backgroundColor = confirm ? KitTheme::blue : KitTheme::surface;
    params.showBorder = !confirm;
    params.borderSide = BorderSide {KitTheme::cancelBorder, 1};
    params.radius = 4;
    return new CommonButton(std::move(params));
}

} // namespace

MyDrawer::MyDrawer(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("myDrawer"));
    KitFocus::makeScope(this, KitFocus::Scope::Layer);
    // Named with its title, the drawer is said as the focus enters it, before
    // the first field of its form.
    KitAccessible::describe(this, QAccessible::Dialog);
    setAccessibleName(m_params.title);
    const int w = m_params.width;

    // Parented to the drawer's parent so it can lie outside the drawer's geometry. This is why the
    // destructor deletes it.
    m_shadow = new DrawerShadow(parent);
    m_shadow->setObjectName(QStringLiteral("drawerShadow"));
    m_shadow->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_panel = new DrawerPanel(this);
    m_panel->setObjectName(QStringLiteral("drawerPanel"));
    // The panel always keeps the full open width and the drawer's narrower width clips it, so
    // mid-slide only the panel's left part shows.
    m_panel->setFixedWidth(w);
    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("drawerHeader"));
    header->setFixedHeight(60);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 0, 20, 0);
    auto *title = kitText(m_params.title, TextStyles::title);
    title->setObjectName(QStringLiteral("drawerTitle"));
    headerRow->addWidget(title);
    headerRow->addStretch(1);
    auto *close = new CloseIcon;
    close->setObjectName(QStringLiteral("drawerClose"));
    connect(close, &QAbstractButton::clicked, this, [this] {
        if (m_params.onClose)
            m_params.onClose();
    });
    m_close = close;
    // Tab goes through the form and its footer before the ×.
    KitFocus::placeLast(close);
    headerRow->addWidget(close);
    column->addWidget(header);
    column->addWidget(new Divider);

    if (m_params.content) {
        m_params.content->setParent(m_panel);
        column->addWidget(m_params.content, 1);
    } else {
        column->addStretch(1);
    }

    // A footer row exists only when both buttons are shown. A given footer then stands in for both
    // buttons.
    if (m_params.showCancel && m_params.showConfirm) {
        m_footer = new QWidget;
        m_footer->setObjectName(QStringLiteral("drawerFooter"));
        m_footer->setFixedHeight(kFooterHeight);
        auto *footerRow = new QHBoxLayout(m_footer);
        footerRow->setContentsMargins(0, 0, 0, 0);
        footerRow->setSpacing(20);
        footerRow->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        if (m_params.footer) {
            footerRow->addWidget(m_params.footer, 0, Qt::AlignTop);
        } else {
            m_cancel = footerButton(m_params.cancelText, false, [this] {
                if (m_params.onClose)
                    m_params.onClose();
            });
            m_cancel->setObjectName(QStringLiteral("drawerCancel"));
            // Inert without an action, as a button without onPressed is.
            std::function<void()> confirm;
            if (m_params.onConfirm)
                confirm = [this] { m_params.onConfirm(); };
            m_confirm = footerButton(m_params.confirmText, true, confirm);
            m_confirm->setObjectName(QStringLiteral("drawerConfirm"));
            footerRow->addWidget(m_cancel, 0, Qt::AlignTop);
            footerRow->addWidget(m_confirm, 0, Qt::AlignTop);
        }
        column->addWidget(m_footer);
    } else if (m_params.footer) {
        m_params.footer->hide();
        m_params.footer->setParent(m_panel);
    }

    // The parent's width sets the drawer's x and the window's height sets its height, so resizes
    // of either are watched.
    parent->installEventFilter(this);
    m_window = window();
    if (m_window && m_window != parent)
        m_window->installEventFilter(this);
    m_panelWidth = m_params.open ? w : 0;
    place();
}

MyDrawer::~MyDrawer()
{
    // The shadow lives beside the drawer, in the page area.
    delete m_shadow;
}

bool MyDrawer::isAnimating() const
{
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

void MyDrawer::setOpen(bool open)
{
    const bool was = m_params.open;
    m_params.open = open;
    // Sliding shut it still shows, but is gone for the keyboard.
    KitFocus::setLeaving(this, !open);
    if (open && !was)
        takeFocus();
    else if (!open && was)
        giveFocusBack();
    // A slide in progress stops, and the new one starts from the current width. Reversing
    // mid-slide therefore carries on from where the panel is, over a full 150 ms.
    if (m_animation)
        m_animation->stop();
    auto *animation = new QPropertyAnimation(this, "panelWidth", this);
    animation->setDuration(kAnimationMs);
    animation->setEasingCurve(QEasingCurve::Linear);
    animation->setStartValue(m_panelWidth);
    animation->setEndValue(open ? m_params.width : 0);
    m_animation = animation;
    // DeleteWhenStopped frees the animation when it ends, and m_animation then reads null, which
    // isAnimating relies on.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void MyDrawer::setPanelWidth(int width)
{
    m_panelWidth = width;
    place();
}

void MyDrawer::place()
{
    QWidget *area = parentWidget();
    if (!area)
        return;
    QWidget *top = window();
    const int windowHeight = top ? top->height() : area->height();
    // Never negative: an 800 px window gives 725, and a 50 px one gives 0.
    const int height = qMax(0, windowHeight - kAppBarHeight);
    // At panelWidth 200 in a 1000 px area, the drawer covers x 800 to 1000.
    setGeometry(area->width() - m_panelWidth, 0, m_panelWidth, height);
    m_panel->setGeometry(0, 0, m_params.width, height);
    // Out from the moment it opens, for the focus it takes.
    setVisible(m_panelWidth > 0 || m_params.open);
    m_shadow->setGeometry(area->width() - m_panelWidth - kShadowReach, 0, kShadowReach, height);
    // The shadow shows only while part of the panel does. It is raised first so that the drawer
    // ends on top of it.
    m_shadow->setVisible(m_panelWidth > 0);
    if (m_panelWidth > 0) {
        m_shadow->raise();
        raise();
    }
}

bool MyDrawer::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == parentWidget() || watched == m_window) && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void MyDrawer::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

bool MyDrawer::focusNextPrevChild(bool next)
{
    return KitFocus::moveWithin(this, next) || QWidget::focusNextPrevChild(next);
}

MyDrawer *MyDrawer::siblingHolding(QWidget *widget) const
{
    // Stops at the first MyDrawer above widget. Only a different drawer of the same parent counts,
    // so focus in this drawer or elsewhere gives null.
    for (QWidget *at = widget; at; at = at->parentWidget()) {
        if (auto *drawer = qobject_cast<MyDrawer *>(at))
            return drawer != this && drawer->parentWidget() == parentWidget() ? drawer : nullptr;
    }
    return nullptr;
}

void MyDrawer::takeFocus()
{
    QWidget *now = KitFocus::focused(this);
    MyDrawer *replaced = siblingHolding(now);
    QWidget *target = nullptr;
    // If the focus is in a sibling drawer whose opening control lies in this one, the focus
    // returns to that control. If it is in another sibling, this drawer inherits that sibling's
    // opener and remembers the control the focus came from. Otherwise the focused widget becomes
    // the opener.
    if (replaced) {
        // Back to this drawer from the one it opened: to the control that
        // opened that one. Otherwise this drawer takes the other's place and
        // gives the focus back where the other would have.
        if (replaced->m_openedFrom && isAncestorOf(replaced->m_openedFrom)) {
            target = replaced->m_openedFrom;
        } else {
            m_opener = replaced->m_opener;
            m_openedFrom = now;
        }
    } else {
        m_opener = KitFocus::Opener(now);
        m_openedFrom = nullptr;
    }
    // Placed before focusing: the open flag is already set, so the drawer is shown even at width 0
    // and can take the focus.
    place();
    if (target && target->isVisible() && target->isEnabled())
        target->setFocus(Qt::OtherFocusReason);
    else if (!KitFocus::enter(m_params.content) && !KitFocus::enter(m_panel))
        setFocus(Qt::OtherFocusReason);
}

void MyDrawer::giveFocusBack()
{
    QWidget *now = KitFocus::focused(this);
    // Leaves the focus alone unless it is in this drawer.
    if (!now || (now != this && !isAncestorOf(now)))
        return;
    // The control in another drawer that opened this one takes the focus back if it is visible,
    // enabled and outside this drawer.
    if (m_openedFrom && m_openedFrom->isVisible() && m_openedFrom->isEnabled() && !isAncestorOf(m_openedFrom)) {
        m_openedFrom->setFocus(Qt::OtherFocusReason);
        return;
    }
    // While the page's mask stays, another drawer comes out in this one's
    // place and takes the focus.
    for (QObject *sibling : parentWidget()->children()) {
        if (auto *mask = qobject_cast<ContentMask *>(sibling); mask && mask->isOpen())
            return;
    }
    m_opener.giveBack(this);
}
