/*
 * Builds the member page. A tab bar sits over a body that is rebuilt for each tab, and a mask and
 * six drawers lie over both. The drawers are made once, from the DrawerPlan table, and handed
 * their content and actions as callbacks to the MemberController. All state lives in the
 * controller: the page only reacts to tabIndexChanged, drawerChanged and accountStateCleared by
 * rebuilding the body or opening and closing drawers. m_drawers is filled in table order, and
 * showDrawers takes position i as drawer i + 1. The table must therefore list the drawers in the
 * controller's numbering, starting at 1.
 */
#include "pages/primary/member/member_view.h"

#include "pages/primary/member/content/card_content.h"
#include "pages/primary/member/content/card_type_content.h"
#include "pages/primary/member/content/customer_content.h"
#include "pages/primary/member/member_controller.h"
#include "pages/primary/member/popup/card_type_form.h"
#include "pages/primary/member/popup/edit_member_drawer.h"
#include "pages/primary/member/popup/member_detail_drawer.h"
#include "pages/primary/member/popup/member_forms.h"
#include "widget/navigation_content.h"
#include "session/controller_registry.h"
#include "widget/content_mask.h"
#include "widget/my_drawer.h"
#include "widget/my_tab.h"

#include <QMouseEvent>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

using Action = std::function<void(MemberController *)>;
using ContentBuilder = std::function<QWidget *(MemberController *)>;

// One side drawer of the page. A drawer without content shows an empty
// panel; one without a confirm action has an inert confirm button; one
// without a footer has only its ×.
struct DrawerPlan {
    // The controller's drawer number; it must match the drawer's position in drawerPlans.
    int index;
    QString title;
    // Passed unchanged as the drawer's width.
    int width;
    ContentBuilder content;
    Action close;
    Action confirm;
    // False hides both the cancel and the confirm buttons.
    bool footer = true;
    QString confirmText = QStringLiteral("确定");
    // In place of "取消" and the confirm button.
    ContentBuilder footerRow {};
};

// The details drawer has no confirm action: its footer row replaces the buttons. Closing the edit
// drawer goes back to the details rather than closing. Both card-type drawers cancel through the
// card-type form.
QList<DrawerPlan> drawerPlans()
{
    const Action close = [](MemberController *c) { c->closeDrawer(); };
    const Action cancelCardType = [](MemberController *c) { c->cancelCardTypeForm(); };
    return {
        {MemberController::AddMemberDrawer, QStringLiteral("新增会员"), 640, addMemberView, close,
            [](MemberController *c) { c->createCustomer(); }},
        {MemberController::MemberDetailsDrawer, QStringLiteral("会员详细信息"), 640, buildMemberDetailInfoView, close,
            {}, true, QStringLiteral("确定"), buildMemberDetailFooter},
        {MemberController::EditMemberDrawer, QStringLiteral("修改会员信息"), 320, buildEditMemberInfoView,
            [](MemberController *c) { c->backToMemberDetails(); },
            [](MemberController *c) {
                // The drawer closes before the edit is sent, so it is already shut when
                // editCustomerInfo shows a warning or posts the edit.
                c->closeDrawer();
                c->editCustomerInfo();
            },
            true, QStringLiteral("保存")},
        {MemberController::IssueCardDrawer, QStringLiteral("办卡"), 385, issueCardView,
            [](MemberController *c) { c->cancelIssuing(); }, [](MemberController *c) { c->openCardBtnDidClick(); }},
        {MemberController::AddCardTypeDrawer, QStringLiteral("新增卡种"), 640, addCardTypeView, cancelCardType,
            [](MemberController *c) { c->addNewCardType(); }},
        {MemberController::EditCardTypeDrawer, QStringLiteral("编辑卡种"), 640, editCardTypeView, cancelCardType,
            [](MemberController *c) { c->editCardTypeBtnDidClick(); }},
    };
}

QWidget *buildTabBody(MemberController *c, int tab)
{
    // Any tab number other than the cards or card-types tab, out-of-range ones included, gets the
    // customer body.
    switch (tab) {
    case MemberController::CardsTab:
        return buildCardContent(c);
    case MemberController::CardTypesTab:
        return buildCardTypeContent(c);
    default:
        return buildCustomerContent(c);
    }
}

} // namespace

// The page's area: the tabs and the body, with the mask and the drawers over
// them. A press that no control takes ends here.
class MemberIndexPage::Area : public QWidget {
public:
    Area(MemberController *controller) : m_controller(controller) { setObjectName(QStringLiteral("memberArea")); }

protected:
    // A left press anywhere no child control takes goes to tapPage. Every press is accepted, so
    // none reaches the widgets behind the page.
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_controller->tapPage();
        event->accept();
    }

private:
    MemberController *m_controller;
};

// The body, mask and drawers are all built from the controller's current state. A page built while
// a drawer is open shows that drawer open at once.
MemberIndexPage::MemberIndexPage(QWidget *parent)
    : QWidget(parent), m_controller(ControllerRegistry::put(std::make_unique<MemberController>()))
{
    setObjectName(QStringLiteral("memberPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_area = new Area(m_controller);
    layout->addWidget(new NavigationContent(m_area));

    auto *column = new QVBoxLayout(m_area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    MemberController *c = m_controller;
    m_tabBar = new MyTab({{QStringLiteral("客户"), QStringLiteral("会员卡"), QStringLiteral("卡种")}, c->tabIndex(),
        [c](int index) { c->tapTab(index); }, {}});
    m_tabBar->setObjectName(QStringLiteral("memberTab"));
    column->addWidget(m_tabBar);
    column->addWidget(new TabSeparator);
    m_bodyHolder = new QWidget;
    m_bodyHolder->setObjectName(QStringLiteral("memberTabBody"));
    auto *holderLayout = new QVBoxLayout(m_bodyHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_bodyHolder, 1);
    showTab(c->tabIndex());

    // The mask and drawers are created after the column's widgets. As later children of m_area,
    // they stack above the tabs and body.
    m_mask = new ContentMask({c->drawerOpen(), [c] { c->tapMask(); }, {}}, m_area);
    for (const DrawerPlan &plan : drawerPlans()) {
        MyDrawer::Params params;
        params.open = c->drawerOpen() && c->drawerIndex() == plan.index;
        params.title = plan.title;
        // A plan without content still gets a widget, so the drawer always has a panel.
        params.content = plan.content ? plan.content(c) : new QWidget;
        params.showCancel = plan.footer;
        params.showConfirm = plan.footer;
        params.confirmText = plan.confirmText;
        if (plan.footerRow)
            params.footer = plan.footerRow(c);
        params.onClose = [c, close = plan.close] { close(c); };
        // Without a confirm action, onConfirm is left unset.
        if (plan.confirm)
            params.onConfirm = [c, confirm = plan.confirm] { confirm(c); };
        params.width = plan.width;
        auto *drawer = new MyDrawer(std::move(params), m_area);
        drawer->setObjectName(QStringLiteral("memberDrawer%1").arg(plan.index));
        m_drawers.append(drawer);
    }

    connect(c, &MemberController::tabIndexChanged, this, [this](int index) {
        m_tabBar->setCurrentIndex(index);
        showTab(index);
    });
    connect(c, &MemberController::drawerChanged, this, &MemberIndexPage::showDrawers);
    // The body is built again from the fresh state, as when the page was built.
    connect(c, &Controller::accountStateCleared, this, [this] {
        m_tabBar->setCurrentIndex(m_controller->tabIndex());
        showTab(m_controller->tabIndex());
        showDrawers();
    });
}

void MemberIndexPage::showTab(int index)
{
    // Built anew at every change of tab: a body starts from the controller's
    // state, and its own (a search bar's condition) starts afresh.
    if (m_body) {
        // Hidden at once, so the old body is not drawn beside the new one. deleteLater puts off
        // destroying it until control returns to the event loop.
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = buildTabBody(m_controller, index);
    m_bodyHolder->layout()->addWidget(m_body);
}

void MemberIndexPage::showDrawers()
{
    const bool open = m_controller->drawerOpen();
    m_mask->setOpen(open);
    for (qsizetype i = 0; i < m_drawers.size(); ++i) {
        MyDrawer *drawer = m_drawers.at(i);
        // Drawer position i stands for controller drawer number i + 1. Drawers already in the
        // wanted state are skipped, so setOpen is called only on a change.
        const bool shown = open && m_controller->drawerIndex() == i + 1;
        if (drawer->isOpen() == shown)
            continue;
        drawer->setOpen(shown);
    }
}
