#include "pages/primary/setting/popup/pricing_popup.h"

#include "pages/primary/setting/content/setting_widgets.h"
#include "pages/primary/setting/pricing_setting_controller.h"
#include "pages/primary/setting/setting_logic.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/common_button.h"
#include "widget/common_select_button.h"
#include "widget/common_text_field.h"
#include "widget/dialog_utils.h"
#include "widget/form_customer_widget.h"
#include "widget/gesture_tool.h"
#include "widget/kit_accessible.h"
#include "widget/scroll_bar_shell.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

using namespace PricingLogic;

namespace {

const TextStyle kTextStyle = TextStyles::caption;
const QColor kFixedFace = KitTheme::fixedFace;
constexpr int kSegmentAreaWidth = 740;
constexpr int kSegmentAreaHeight = 140;

QLabel *text(const QString &value)
{
    return SettingViews::plainText(value, kTextStyle);
}

InputFormatter digitsOnly()
{
    return allowOnlyInputFormatter(QRegularExpression(QStringLiteral("[0-9]")));
}

CommonTextField *priceField(TextController *controller, const QString &objectName)
{
    CommonTextField::Params params;
    params.textController = controller;
    params.placeholder = QStringLiteral("请输入");
    params.inputFormatters = {moneyInputFormatter()};
    params.maxLength = 8;
    params.width = 80;
    params.height = 30;
    auto *field = new CommonTextField(std::move(params));
    field->setObjectName(objectName);
    return field;
}

CommonSelectButton *select(const QString &value, std::optional<QList<SelectItem>> items, int width,
    const QString &objectName, std::optional<QColor> background = {})
{
    CommonSelectButton::Params params;
    params.width = width;
    params.height = 30;
    params.value = value;
    params.placeholder = QStringLiteral("请选择");
    params.items = std::move(items);
    params.backgroundColor = background;
    auto *button = new CommonSelectButton(std::move(params));
    button->setObjectName(objectName);
    return button;
}

// One segment of the editor, left to right: the start (fixed), "至", the end
// select, the standard price, the member-price mode and, by mode, the member
// price or the amounts per card type.
QWidget *segmentRow(QWidget *dialogContext, PricingSettingController *controller, int position)
{
    const PriceItemModel &segment = controller->ruleItemList().at(position);
    auto *rowWidget = new QWidget;
    rowWidget->setObjectName(QStringLiteral("ruleSegment%1").arg(position));
    auto *row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 5, 0, 5);
    row->setSpacing(8);

    // A face without choices: a segment starts where the one before it ends.
    row->addWidget(select(segment.start, std::nullopt, 80, QStringLiteral("segmentStart"), kFixedFace));
    row->addWidget(text(QStringLiteral("至")));
    QList<SelectItem> ends;
    for (const QString &end : endChoices(segment.startTime))
        ends.append({end, end, [controller, position, end] { controller->chooseSegmentEnd(position, end); }});
    row->addWidget(select(segment.end, ends, 80, QStringLiteral("segmentEnd")));
    row->addWidget(text(QStringLiteral("每小时")));
    row->addWidget(priceField(segment.standardPriceController.get(), QStringLiteral("segmentStandardPrice")));
    row->addWidget(text(QStringLiteral("元")));
    row->addWidget(text(QStringLiteral("会员价")));
    QList<SelectItem> modes;
    for (const QString &mode : {kUnifiedMode, kDetailedMode})
        modes.append({mode, mode, [controller, position, mode] { controller->chooseSegmentMode(position, mode); }});
    row->addWidget(select(segment.memberPriceMode, modes, 90, QStringLiteral("segmentMode")));
    if (segment.priceType == QLatin1String("2")) {
        CommonButton *set = textButton({QStringLiteral("点击设置"), 80, 30, true,
            [dialogContext, controller, position] { showMemberPriceDialog(dialogContext, controller, position); }, 12});
        set->setObjectName(QStringLiteral("segmentCardPrices"));
        row->addWidget(set);
        QLabel *count = text(QStringLiteral("已设置") + segment.cardPriceCount + QStringLiteral("种"));
        count->setObjectName(QStringLiteral("segmentCardCount"));
        row->addWidget(count);
    } else {
        row->addWidget(priceField(segment.memberPriceController.get(), QStringLiteral("segmentMemberPrice")));
        row->addWidget(text(QStringLiteral("元")));
    }
    row->addStretch(1);
    return rowWidget;
}

QWidget *formBody(const QString &objectName, const QList<QWidget *> &rows)
{
    auto *body = new QWidget;
    body->setObjectName(objectName);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (QWidget *row : rows)
        column->addWidget(row);
    column->addStretch(1);
    return body;
}

// The three card-kind tabs of "会员价设置": the chosen one in the kit's blue,
// underlined as wide as its title.
QWidget *cardKindTabs(PricingSettingController *controller)
{
    auto *tabs = new QWidget;
    tabs->setObjectName(QStringLiteral("memberPriceTabs"));
    auto *row = new QHBoxLayout(tabs);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(40);
    const QStringList titles {QStringLiteral("储值卡"), QStringLiteral("次卡"), QStringLiteral("小时卡")};
    for (int i = 0; i < titles.size(); ++i) {
        const int index = i + 1;
        const bool chosen = controller->memberPriceTabIndex() == index;
        auto *tab = new QWidget;
        tab->setObjectName(QStringLiteral("memberPriceTab%1").arg(index));
        tab->setProperty("chosen", chosen);
        auto *column = new QVBoxLayout(tab);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        QLabel *title = SettingViews::plainText(
            titles.at(i), (chosen ? TextStyles::bodyBold.in(KitTheme::blue) : TextStyles::body));
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(title);
        auto *underline = new QWidget;
        underline->setFixedSize(title->sizeHint().width(), 2);
        underline->setAutoFillBackground(true);
        QPalette palette = underline->palette();
        palette.setColor(QPalette::Window, chosen ? KitTheme::blue : KitTheme::none);
        underline->setPalette(palette);
        column->addWidget(underline);
        GestureTool::wrap(tab, [controller, index] { controller->setMemberPriceTabIndex(index); });
        KitAccessible::describe(tab, QAccessible::PageTab, [chosen] { return chosen; });
        row->addWidget(tab);
    }
    row->addStretch(1);
    return tabs;
}

// One card type of the chosen kind: its name at the left, at the right
// "每次消费扣除", the amount and its unit.
QWidget *cardTypeRow(const CardTypeChoice &cardType, int kind)
{
    auto *rowWidget = new QWidget;
    rowWidget->setObjectName(QStringLiteral("cardTypeRow"));
    auto *row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 6, 10, 6);
    row->setSpacing(10);
    row->addWidget(text(cardType.cardTypeName));
    row->addStretch(1);
    row->addWidget(text(QStringLiteral("每次消费扣除")));
    CommonTextField::Params params;
    params.textController = cardType.tc.get();
    params.placeholder = QStringLiteral("请输入");
    params.width = 120;
    params.height = 30;
    QString unit;
    if (kind == 1) {
        params.inputFormatters = {moneyInputFormatter()};
        params.maxLength = 8;
        unit = QStringLiteral("元/小时");
    } else if (kind == 2) {
        params.inputFormatters = {digitsOnly()};
        params.maxLength = 6;
        unit = QStringLiteral("次/小时");
    } else {
        params.inputFormatters = {pointNumberInputFormatter()};
        params.maxLength = 6;
        unit = QStringLiteral("小时");
    }
    auto *field = new CommonTextField(std::move(params));
    field->setObjectName(QStringLiteral("cardTypeAmount") + cardType.id);
    row->addWidget(field);
    QLabel *unitLabel = text(unit);
    unitLabel->setFixedWidth(50);
    row->addWidget(unitLabel);
    return rowWidget;
}

} // namespace

void showNewRuleDialog(QWidget *context, PricingSettingController *controller)
{
    controller->resetRuleForm();
    FormInput *name = SettingViews::formInput(
        {.label = QStringLiteral("规则名称"), .required = true, .textController = &controller->ruleNameController},
        QStringLiteral("ruleNameField"));
    FormInput *sort = SettingViews::formInput({.label = QStringLiteral("排序"),
                                                  .textController = &controller->ruleSortController,
                                                  .inputFormatters = {digitsOnly()},
                                                  .maxLength = 6},
        QStringLiteral("ruleSortField"));

    auto *segments = new SettingRows;
    segments->setObjectName(QStringLiteral("ruleSegments"));
    auto *area = new ScrollBarShell({segments});
    area->setFixedSize(kSegmentAreaWidth, kSegmentAreaHeight);
    auto *segmentRow = new FormCustomerWidget({.label = QStringLiteral("计费规则"),
        .labelWidth = SettingViews::kFormLabelWidth,
        .children = {area},
        .bottomSpace = false,
        .crossAxisAlignment = Qt::AlignTop,
        .required = true});
    QWidget *body = formBody(QStringLiteral("newRuleDialog"), {name, sort, segmentRow});

    // The dialog that "点击设置" opens goes over this one.
    const auto rebuild = [segments, controller, body] {
        QList<QWidget *> rows;
        for (int i = 0; i < controller->ruleItemList().size(); ++i)
            rows.append(::segmentRow(body, controller, i));
        segments->replace(rows);
    };
    rebuild();
    QObject::connect(controller, &PricingSettingController::ruleFormChanged, body, rebuild);
    // A segment appended by an end choice is scrolled into view once laid out.
    QObject::connect(controller, &PricingSettingController::ruleSegmentAppended, body, [segments, area] {
        QTimer::singleShot(0, area, [segments, area] {
            auto *scroll = qobject_cast<QScrollArea *>(area->scrollArea());
            if (scroll && segments->count() > 0)
                scroll->ensureWidgetVisible(segments->row(segments->count() - 1), 0, 0);
        });
    });

    AlertDialogUtil::showPopView(
        body, context, 419, 900, {}, [controller, body] { controller->createPriceRule(body); }, nullptr,
        QStringLiteral("新增计费规则"));
}

void showMemberPriceDialog(QWidget *context, PricingSettingController *controller, int position)
{
    controller->openMemberPrices(position);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("memberPriceDialog"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto *tabsHolder = new QVBoxLayout;
    tabsHolder->setContentsMargins(0, 0, 0, 0);
    column->addLayout(tabsHolder);
    auto *rows = new SettingRows;
    rows->setObjectName(QStringLiteral("memberPriceRows"));
    column->addWidget(new ScrollBarShell({rows}), 1);

    auto tabs = std::make_shared<QPointer<QWidget>>();
    const auto refresh = [controller, rows, tabsHolder, tabs] {
        if (*tabs)
            (*tabs)->deleteLater();
        *tabs = cardKindTabs(controller);
        tabsHolder->addWidget(*tabs);
        const int kind = controller->memberPriceTabIndex();
        const QList<CardTypeChoice> &list = kind == 1 ? controller->valueCardTypeList()
            : kind == 2                               ? controller->countCardTypeList()
                                                      : controller->hourCardTypeList();
        QList<QWidget *> shown;
        for (const CardTypeChoice &cardType : list)
            shown.append(cardTypeRow(cardType, kind));
        rows->replace(shown);
    };
    refresh();
    QObject::connect(controller, &PricingSettingController::memberPriceTabChanged, body, refresh);

    AlertDialogUtil::showPopView(
        body, context, 366, 700, {}, [controller, position, body] { controller->confirmMemberPrices(position, body); },
        nullptr, QStringLiteral("会员价设置"));
}

void showRemoveRuleDialog(QWidget *context, PricingSettingController *controller, const ChargeRule &rule)
{
    auto dialog = std::make_shared<QPointer<DialogLayer>>();
    *dialog = AlertDialogUtil::show(SettingLogic::deletePrompt(rule.ruleName), context,
        [controller, id = rule.id, dialog] { controller->removePriceRule(id, dialog->data()); });
}

void showRemoveTemplateDialog(
    QWidget *context, PricingSettingController *controller, const PriceTemplate &priceTemplate)
{
    auto dialog = std::make_shared<QPointer<DialogLayer>>();
    *dialog = AlertDialogUtil::show(SettingLogic::deletePrompt(priceTemplate.templateName), context,
        [controller, id = priceTemplate.id, dialog] { controller->removePriceTemplate(id, dialog->data()); });
}
