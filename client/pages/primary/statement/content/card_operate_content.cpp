/*
 * Builds the body of the card-operation statements: a segment above one StatementPanel for the
 * chosen operation, plus the popup with an extension's details. The segment only passes a tap to
 * the controller. The panel changes when the controller reports a new cardOperateIndex or clears
 * the account's state, and showPanel then deletes the old panel and builds a new one wired to the
 * controller for that list. On the extension list, a row action either opens the details or, after
 * a confirmation, asks the controller to cancel that extension.
 */
#include "pages/primary/statement/content/card_operate_content.h"

#include "pages/primary/statement/content/statement_panel.h"
#include "pages/primary/statement/statement_controller.h"
#include "pages/primary/statement/statement_logic.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/common_select_options.h"
#include "widget/dialog_utils.h"
#include "widget/kit_painting.h"
#include "widget/my_segment.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The segments in the order of StatementList's card operations.
const QStringList kOperations = {QStringLiteral("发卡"), QStringLiteral("会员充值"), QStringLiteral("退卡"),
    QStringLiteral("余额变动"), QStringLiteral("延期")};

// Clamps the controller's index into the range from 0 to Extend, so an index out of range shows
// the first or the last card operation. For example, 7 gives Extend and -1 gives the list at 0, so
// VenueBooking is never reached here.
StatementList listAt(int index)
{
    return StatementList(qBound(0, index, int(StatementList::Extend)));
}

QString panelName(StatementList which)
{
    // Extend and VenueBooking fall through to the name after the switch; naming every enumerator
    // keeps the switch covering the whole enum.
    switch (which) {
    case StatementList::Issuing:
        return QStringLiteral("issuingPanel");
    case StatementList::Recharge:
        return QStringLiteral("rechargePanel");
    case StatementList::Return:
        return QStringLiteral("returnCardPanel");
    case StatementList::AccountChange:
        return QStringLiteral("accountChangePanel");
    case StatementList::Extend:
    case StatementList::VenueBooking:
        break;
    }
    return QStringLiteral("extendPanel");
}

void showExtensionDetails(const ExtendCardModel &record, QWidget *context)
{
    // No buttons: the close icon alone closes it.
    AlertDialogUtil::showPopView(
        buildDelayInfoDetail(record), context, 300, 500, {}, {}, new QWidget, QStringLiteral("延期详情"));
}

void onExtensionAction(StatementController *controller, QWidget *context, int row, const QString &action)
{
    // `row` is the table row the action came from; a row outside the current rows is ignored.
    const QList<ExtendCardModel> &rows = controller->extend().rows();
    if (row < 0 || row >= rows.size())
        return;
    // Copied and later captured by value, so the confirmation's command holds its own record
    // rather than a reference into the list.
    const ExtendCardModel record = rows.at(row);
    // Any action other than the details link is taken as the revoke.
    if (action == StatementRules::kExtensionDetails) {
        showExtensionDetails(record, context);
        return;
    }
    // The controller receives the close function and decides when the confirmation goes away.
    confirmStatementCommand(StatementRules::revokeExtensionQuestion(record), context,
        [controller, record](std::function<void()> close) { controller->cancelExtendCard(record, std::move(close)); });
}

QLabel *detailLabel(const QString &text, const QColor &color)
{
    auto *label = new QLabel(text);
    // PlainText keeps the record's data from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    applyTextStyle(label, TextStyles::bodyMedium.in(color));
    return label;
}

QWidget *detailLine(const StatementRules::DetailLine &line)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(detailLabel(line.label, KitTheme::textMuted));
    QLabel *value = detailLabel(line.value, KitTheme::text);
    value->setObjectName(QStringLiteral("detailValue"));
    // Stretch 1 gives the value the rest of the line's width after its label.
    row->addWidget(value, 1);
    return box;
}

} // namespace

CardOperateContent::CardOperateContent(StatementController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("cardOperateContent"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(15);

    MySegment::Params segment;
    segment.titles = kOperations;
    segment.currentIndex = controller->cardOperateIndex();
    // A tap goes only to the controller; the segment and the panel follow its
    // cardOperateIndexChanged signal below.
    segment.onChange = [controller](int index) { controller->tapSegment(index); };
    m_segment = new MySegment(std::move(segment));
    m_segment->setObjectName(QStringLiteral("cardOperateSegment"));
    column->addWidget(m_segment, 0, Qt::AlignLeft);

    connect(controller, &StatementController::cardOperateIndexChanged, this, [this](int index) {
        m_segment->setCurrentIndex(index);
        showPanel();
    });
    // This signal carries no index, so the controller's current index is read again.
    connect(controller, &Controller::accountStateCleared, this, [this] {
        m_segment->setCurrentIndex(m_controller->cardOperateIndex());
        showPanel();
    });
    showPanel();
}

void CardOperateContent::showPanel()
{
    // The previous operation's panel is deleted, not hidden, so each choice builds a fresh panel
    // from the controller's state; on the first call m_panel is null and the delete does nothing.
    delete m_panel;
    StatementController *controller = m_controller;
    const StatementList which = listAt(controller->cardOperateIndex());

    StatementPanel::Params params;
    params.controller = controller;
    params.which = which;
    params.title = kOperations.value(int(which));
    params.selectPlaceholder = QStringLiteral("卡种类");
    // The panel calls these functions later, when it is built and when card types change, so they
    // capture the controller and the list rather than values.
    params.selectValue = [controller, which] { return controller->cardTypeFilter(which).cardTypeLabel; };
    params.selectItems = [controller, which] {
        return getAllCardTypeItems(
            [controller, which](const QString &name) { controller->setCardTypeLabel(which, name); },
            [controller, which](const QString &id) { controller->setCardTypeId(which, id); },
            [controller, which](const CardTypeModel &) { controller->cardTypeChosen(which); });
    };
    // std::as_const selects the const withList, which hands the lambda this list's typed rows for
    // StatementRules to turn into table rows.
    params.rows = [controller, which] {
        return std::as_const(*controller).withList(which, [](const auto &list) {
            return StatementRules::rows(list.rows());
        });
    };
    // Only the extension list has row actions.
    if (which == StatementList::Extend) {
        params.onAction
            = [this, controller](int row, const QString &action) { onExtensionAction(controller, this, row, action); };
    }
    m_panel = new StatementPanel(std::move(params));
    m_panel->setObjectName(panelName(which));
    // Stretch 1 gives the panel the column's height below the segment.
    static_cast<QVBoxLayout *>(layout())->addWidget(m_panel, 1);
}

QWidget *buildCardOperateStatementContent(StatementController *controller)
{
    return new CardOperateContent(controller);
}

QWidget *buildDelayInfoDetail(const ExtendCardModel &record)
{
    const StatementRules::ExtensionDetails details = StatementRules::extensionDetails(record);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("delayInfoDetail"));
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(15);
    for (int i = 0; i < details.left.size(); ++i)
        grid->addWidget(detailLine(details.left.at(i)), i, 0);
    for (int i = 0; i < details.right.size(); ++i)
        grid->addWidget(detailLine(details.right.at(i)), i, 1);
    // The remark spans both columns on the row after the left column's last line; the stretch on
    // the row below keeps the lines at the top.
    grid->addWidget(detailLine(details.below), int(details.left.size()), 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(int(details.left.size()) + 1, 1);
    return content;
}
