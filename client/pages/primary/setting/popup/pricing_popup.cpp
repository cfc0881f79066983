/*
 * Builds the pricing dialogs: the new-rule dialog with its scrolling editor of time segments, the
 * member-price dialog for one segment's per-card amounts, and two delete confirmations. Each
 * editor is an EditorRows over a RecordListModel. The model follows a controller signal, and
 * EditorRows makes, matches and updates row widgets through its make, fits and show callbacks. Row
 * fields bind directly to the TextController inputs the controller's records hold, and select
 * choices call back into the controller with the segment's position. Each dialog hands its body to
 * the controller when 确定 is pressed.
 */
#include "pages/primary/setting/popup/pricing_popup.h"

#include "pages/primary/setting/content/editor_rows.h"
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
#include "widget/form_row.h"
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

// Every plain label in these rows shares the caption style.
const TextStyle kTextStyle = TextStyles::caption;
// Background of the start select, which shows a value but offers no choices.
const QColor kFixedFace = KitTheme::fixedFace;
// The segment editor keeps this fixed size, so a long list of segments scrolls inside it instead
// of growing the dialog.
constexpr int kSegmentAreaWidth = 740;
constexpr int kSegmentAreaHeight = 140;

QLabel *text(const QString &value)
{
    return SettingViews::plainText(value, kTextStyle);
}

// The pattern matches one character from 0 to 9, so a field using this formatter takes no sign,
// decimal point or space.
InputFormatter digitsOnly()
{
    return allowOnlyInputFormatter(QRegularExpression(QStringLiteral("[0-9]")));
}

// Price inputs share one shape: money formatting, at most 8 characters, 80 x 30, bound to the
// given TextController.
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

// With items left as nullopt the button is a face with no choices, as the fixed start uses it. An
// empty list instead makes a select whose items arrive later through setItems.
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
// price or the amounts per card type. It edits the inputs of one segment
// and stays while that segment does; showSegment() takes its state.
class SegmentRow : public QWidget {
public:
    // The two input controllers are held by shared_ptr, so the row keeps them alive, and edits()
    // uses them to recognise its segment.
    SegmentRow(PricingSettingController *controller, const PriceItemModel &segment)
        : m_controller(controller), m_standardInput(segment.standardPriceController),
          m_memberInput(segment.memberPriceController)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 5, 0, 5);
        row->setSpacing(8);

        // A face without choices: a segment starts where the one before it ends.
        m_start = select(segment.start, std::nullopt, 80, QStringLiteral("segmentStart"), kFixedFace);
        row->addWidget(m_start);
        row->addWidget(text(QStringLiteral("至")));
        // Starts with no choices; the end choices depend on the start time and position, so
        // showSegment fills them.
        m_end = select(segment.end, QList<SelectItem> {}, 80, QStringLiteral("segmentEnd"));
        row->addWidget(m_end);
        row->addWidget(text(QStringLiteral("每小时")));
        // The field is bound to the segment's own input, so typed text is held in that segment's
        // TextController.
        CommonTextField *standardPrice = priceField(m_standardInput.get(), QStringLiteral("segmentStandardPrice"));
        row->addWidget(standardPrice);
        row->addWidget(text(QStringLiteral("元")));
        QLabel *memberLabel = text(QStringLiteral("会员价"));
        row->addWidget(memberLabel);
        m_mode = select(segment.memberPriceMode, QList<SelectItem> {}, 90, QStringLiteral("segmentMode"));
        row->addWidget(m_mode);
        // The row reads as the rule's summary does ("00:00 至 08:00，散客价每小时
        // 60.00元，会员价每小时50.00元"), and its fields are called so.
        m_start->setLabel(QStringLiteral("开始时间"));
        m_end->setLabel(QStringLiteral("结束时间"));
        standardPrice->setLabel(QStringLiteral("散客价每小时"));
        labelFields(memberLabel, {m_mode});
        // The lambda reads m_position when clicked, so it opens for the position showSegment set
        // last, not the one at construction.
        m_cardPrices = textButton({QStringLiteral("点击设置"), 80, 30, true,
            // Over this dialog, which holds the row.
            [this] { showMemberPriceDialog(this, m_controller, m_position); }, 12});
        m_cardPrices->setObjectName(QStringLiteral("segmentCardPrices"));
        row->addWidget(m_cardPrices);
        // Starts empty; showSegment writes the count.
        m_cardCount = text(QString());
        m_cardCount->setObjectName(QStringLiteral("segmentCardCount"));
        row->addWidget(m_cardCount);
        m_memberPrice = priceField(m_memberInput.get(), QStringLiteral("segmentMemberPrice"));
        m_memberPrice->setLabel(QStringLiteral("会员价每小时"));
        row->addWidget(m_memberPrice);
        m_memberUnit = text(QStringLiteral("元"));
        row->addWidget(m_memberUnit);
        row->addStretch(1);
    }

    // Whether this row edits the inputs of `segment`.
    bool edits(const PriceItemModel &segment) const
    {
        // Identity is by pointer, not by text: a row fits a segment only when both input
        // controllers are the very ones it was made with.
        return segment.standardPriceController == m_standardInput && segment.memberPriceController == m_memberInput;
    }

    // Everything that depends on the position is rebuilt here rather than in the constructor: the
    // object name, the end choices and the mode callbacks. A row kept for its inputs can sit at a
    // new position after segments are added or dropped.
    void showSegment(int position, const PriceItemModel &segment)
    {
        m_position = position;
        // Positions are model rows counted from 0, so the third segment is named "ruleSegment2".
        setObjectName(QStringLiteral("ruleSegment%1").arg(position));
        m_start->setValue(segment.start);
        PricingSettingController *controller = m_controller;
        QList<SelectItem> ends;
        // The ends offered depend on the segment's start time. Each choice captures this position
        // and its end, which the controller receives when the choice is picked.
        for (const QString &end : endChoices(segment.startTime))
            ends.append({end, end, [controller, position, end] { controller->chooseSegmentEnd(position, end); }});
        m_end->setItems(ends);
        m_end->setValue(segment.end);
        QList<SelectItem> modes;
        // Both modes are always offered; picking one is passed to the controller with this
        // position.
        for (const QString &mode : {kUnifiedMode, kDetailedMode})
            modes.append({mode, mode, [controller, position, mode] { controller->chooseSegmentMode(position, mode); }});
        m_mode->setItems(modes);
        m_mode->setValue(segment.memberPriceMode);
        // A priceType of "2" means per-card-type amounts: the button and its count show, while the
        // single member price and its unit hide. Any other value, empty included, shows the single
        // price.
        const bool perCardType = segment.priceType == QLatin1String("2");
        // cardPriceCount is joined as it stands, so "3" reads 已设置3种.
        m_cardCount->setText(QStringLiteral("已设置") + segment.cardPriceCount + QStringLiteral("种"));
        m_cardPrices->setVisible(perCardType);
        m_cardCount->setVisible(perCardType);
        m_memberPrice->setVisible(!perCardType);
        m_memberUnit->setVisible(!perCardType);
    }

private:
    PricingSettingController *m_controller;
    std::shared_ptr<TextController> m_standardInput;
    std::shared_ptr<TextController> m_memberInput;
    // Position of the segment last shown, read by the card-price button.
    int m_position = 0;
    CommonSelectButton *m_start = nullptr;
    CommonSelectButton *m_end = nullptr;
    CommonSelectButton *m_mode = nullptr;
    CommonButton *m_cardPrices = nullptr;
    QLabel *m_cardCount = nullptr;
    CommonTextField *m_memberPrice = nullptr;
    QLabel *m_memberUnit = nullptr;
};

// The three card-kind tabs of "会员价设置": the chosen one in the kit's blue,
// underlined as wide as its title. Made once; the chosen one follows the
// controller.
class CardKindTabs : public QWidget {
public:
    // Tabs are numbered 1 to 3 in title order, matching the controller's memberPriceTabIndex. A
    // click sets that index, and showChosen repaints the tabs once the member-price dialog relays
    // the controller's signal.
    explicit CardKindTabs(PricingSettingController *controller) : m_controller(controller)
    {
        setObjectName(QStringLiteral("memberPriceTabs"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(40);
        const QStringList titles {QStringLiteral("储值卡"), QStringLiteral("次卡"), QStringLiteral("小时卡")};
        for (int i = 0; i < titles.size(); ++i) {
            const int index = i + 1;
            Tab tab;
            tab.widget = new QWidget;
            tab.widget->setObjectName(QStringLiteral("memberPriceTab%1").arg(index));
            auto *column = new QVBoxLayout(tab.widget);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(4);
            tab.title = SettingViews::plainText(titles.at(i), TextStyles::body);
            // Mouse events pass through the title, so clicks on the text reach the tab widget that
            // GestureTool wraps.
            tab.title->setAttribute(Qt::WA_TransparentForMouseEvents);
            column->addWidget(tab.title);
            tab.underline = new QWidget;
            tab.underline->setAutoFillBackground(true);
            column->addWidget(tab.underline);
            GestureTool::wrap(tab.widget, [controller, index] { controller->setMemberPriceTabIndex(index); });
            // The lambda asks the controller each time it runs instead of storing a flag, so its
            // answer does not wait on showChosen.
            KitAccessible::describe(tab.widget, QAccessible::PageTab,
                [controller, index] { return controller->memberPriceTabIndex() == index; });
            row->addWidget(tab.widget);
            m_tabs.append(tab);
        }
        row->addStretch(1);
        // Paints the initial choice; later changes arrive through showChosen.
        showChosen();
    }

    void showChosen()
    {
        for (int i = 0; i < m_tabs.size(); ++i) {
            const Tab &tab = m_tabs.at(i);
            // i counts from 0 and the controller's index from 1: the first tab is chosen when
            // memberPriceTabIndex() is 1.
            const bool chosen = m_controller->memberPriceTabIndex() == i + 1;
            tab.widget->setProperty("chosen", chosen);
            applyTextStyle(tab.title, chosen ? TextStyles::bodyBold.in(KitTheme::blue) : TextStyles::body);
            // The width is read from the title's size hint after its style is applied, so a bold
            // chosen title gets a line as wide as the bold text.
            tab.underline->setFixedSize(tab.title->sizeHint().width(), 2);
            QPalette palette = tab.underline->palette();
            // An unchosen tab keeps its 2-pixel underline, coloured none, so the row's height
            // stays the same when the choice moves.
            palette.setColor(QPalette::Window, chosen ? KitTheme::blue : KitTheme::none);
            tab.underline->setPalette(palette);
        }
    }

private:
    struct Tab {
        QWidget *widget = nullptr;
        QLabel *title = nullptr;
        QWidget *underline = nullptr;
    };

    PricingSettingController *m_controller;
    QList<Tab> m_tabs;
};

// One card type of the chosen kind: its name at the left, at the right
// "每次消费扣除", the amount and its unit.
QWidget *cardTypeRow(const CardTypeChoice &cardType, int kind)
{
    auto *rowWidget = new QWidget;
    rowWidget->setObjectName(QStringLiteral("cardTypeRow"));
    // What the row edits: another card type's input or kind takes a row of its own.
    rowWidget->setProperty("input", QVariant::fromValue<void *>(cardType.tc.get()));
    // The member-price dialog's fits check compares this kind along with the input pointer. A row
    // is therefore not reused across tabs, and the pointer is only compared, never dereferenced
    // from the property.
    rowWidget->setProperty("kind", kind);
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
    // Kind 1 (储值卡) takes money of up to 8 characters; kind 2 (次卡) takes digits only, up to 6. Any
    // other kind, 3 (小时卡) included, takes a decimal number of up to 6 characters.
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
    // The card type id is appended as it stands: an id of "7" gives "cardTypeAmount7".
    field->setObjectName(QStringLiteral("cardTypeAmount") + cardType.id);
    row->addWidget(field);
    QLabel *unitLabel = text(unit);
    // A fixed unit width keeps the amount fields lined up whatever unit the kind uses.
    unitLabel->setFixedWidth(50);
    row->addWidget(unitLabel);
    return rowWidget;
}

} // namespace

RuleSegmentModel::RuleSegmentModel(PricingSettingController *controller, QObject *parent)
    : RecordListModel(
        {{QStringLiteral("开始"), 1, false}, {QStringLiteral("结束"), 1, false}, {QStringLiteral("每小时"), 1, false},
            {QStringLiteral("会员价"), 1, false}, {QStringLiteral("会员价金额"), 1, false}},
        parent),
      m_controller(controller)
{
    // Every rule-form change re-reads the whole segment list. The call below loads the segments
    // already present at construction.
    connect(controller, &PricingSettingController::ruleFormChanged, this, &RuleSegmentModel::refresh);
    refresh();
}

void RuleSegmentModel::refresh()
{
    // If the controller is gone, the QPointer is null and the list becomes empty instead of being
    // read through it.
    update(m_controller ? m_controller->ruleItemList() : QList<PriceItemModel>());
}

QString RuleSegmentModel::recordId(const PriceItemModel &segment) const
{
    // The id is the hex address of the standard-price input: an input at 0x7f3a20 gives "7f3a20",
    // and a segment without that input gives "0".
    return QString::number(quintptr(segment.standardPriceController.get()), 16);
}

QVariant RuleSegmentModel::data(const QModelIndex &index, int role) const
{
    const PriceItemModel *segment = recordAt(index);
    // Only display and accessible text are answered; every other role gets an empty variant.
    if (!segment || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    // A segment missing an input reads as empty text in that column.
    const auto typed = [](const std::shared_ptr<TextController> &input) { return input ? input->text() : QString(); };
    switch (index.column()) {
    case Start:
        return segment->start;
    case End:
        return segment->end;
    case StandardPrice:
        return typed(segment->standardPriceController);
    case Mode:
        return segment->memberPriceMode;
    case MemberPrice:
        // Mirrors what the row shows: the card-type count for priceType "2", otherwise the typed
        // member price.
        return segment->priceType == QLatin1String("2")
            ? QStringLiteral("已设置") + segment->cardPriceCount + QStringLiteral("种")
            : typed(segment->memberPriceController);
    default:
        return {};
    }
}

CardTypeChoiceModel::CardTypeChoiceModel(PricingSettingController *controller, QObject *parent)
    : RecordListModel({{QStringLiteral("卡类型"), 1, false}, {QStringLiteral("每次消费扣除"), 1, false}}, parent),
      m_controller(controller)
{
    // A tab change replaces every record with setRecords, because the new kind's list has no
    // relation to the old one. A change in the card-type lists goes through update instead, so
    // rows whose ids stay are kept.
    connect(controller, &PricingSettingController::memberPriceTabChanged, this, [this] { refresh(true); });
    connect(controller, &PricingSettingController::cardTypeListChanged, this, [this] { refresh(false); });
    refresh(false);
}

int CardTypeChoiceModel::kind() const
{
    // Falls back to 1 (储值卡) when the controller is gone.
    return m_controller ? m_controller->memberPriceTabIndex() : 1;
}

QList<PricingLogic::CardTypeChoice> CardTypeChoiceModel::shown() const
{
    if (!m_controller)
        return {};
    // 1 picks the value-card list and 2 the count-card list; any other number picks the hour-card
    // list.
    const int chosen = kind();
    return chosen == 1 ? m_controller->valueCardTypeList()
        : chosen == 2  ? m_controller->countCardTypeList()
                       : m_controller->hourCardTypeList();
}

void CardTypeChoiceModel::refresh(bool newKind)
{
    if (newKind)
        setRecords(shown());
    else
        update(shown());
}

QVariant CardTypeChoiceModel::data(const QModelIndex &index, int role) const
{
    const CardTypeChoice *cardType = recordAt(index);
    if (!cardType || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    // The first column is the card type's name; every other column is the amount typed in its
    // input, empty when it has no input.
    if (index.column() == 0)
        return cardType->cardTypeName;
    return cardType->tc ? cardType->tc->text() : QString();
}

void showNewRuleDialog(QWidget *context, PricingSettingController *controller)
{
    // Resets the controller's form first, so the name, sort and segment inputs bound below start
    // from that reset state.
    controller->resetRuleForm();
    FormInput *name = SettingViews::formInput(
        {.label = QStringLiteral("规则名称"), .required = true, .textController = &controller->ruleNameController},
        QStringLiteral("ruleNameField"));
    // Sort takes digits only, at most 6.
    FormInput *sort = SettingViews::formInput({.label = QStringLiteral("排序"),
                                                  .textController = &controller->ruleSortController,
                                                  .inputFormatters = {digitsOnly()},
                                                  .maxLength = 6},
        QStringLiteral("ruleSortField"));

    auto *model = new RuleSegmentModel(controller);
    // make builds a SegmentRow over the record's inputs. fits keeps a widget only while it still
    // edits those same inputs. show relabels the widget for its current row.
    auto *segments = new EditorRows({.model = model,
        .make = [controller, model](int row) -> QWidget * { return new SegmentRow(controller, model->record(row)); },
        .fits
        = [model](QWidget *widget, int row) { return static_cast<SegmentRow *>(widget)->edits(model->record(row)); },
        .show = [model](QWidget *widget,
                    int row) { static_cast<SegmentRow *>(widget)->showSegment(row, model->record(row)); }});
    segments->setObjectName(QStringLiteral("ruleSegments"));
    auto *area = new ScrollBarShell({segments});
    area->setFixedSize(kSegmentAreaWidth, kSegmentAreaHeight);
    auto *segmentRow = new FormCustomerWidget({.label = QStringLiteral("计费规则"),
        .labelWidth = SettingViews::kFormLabelWidth,
        .children = {area},
        .bottomSpace = false,
        .crossAxisAlignment = Qt::AlignTop,
        .required = true});
    QWidget *body = SettingViews::formBody(QStringLiteral("newRuleDialog"), {name, sort, segmentRow});
    // The model was made without a parent; parenting it to body now ties its lifetime to the
    // dialog.
    model->setParent(body);

    // A segment appended by an end choice is scrolled into view once laid out.
    QObject::connect(controller, &PricingSettingController::ruleSegmentAppended, body, [segments, area] {
        // The zero timer waits until the new row has been laid out. The area is the timer's
        // context, so the call is dropped if the area is destroyed first.
        QTimer::singleShot(0, area, [segments, area] {
            auto *scroll = qobject_cast<QScrollArea *>(area->scrollArea());
            // Guards against a shell whose scroll area is not a QScrollArea and against an empty
            // editor. The last row is taken as the appended one and scrolled to with no margins.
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
    // Opens the controller's member-price state for this position before the tabs and rows read
    // the chosen kind and the card types.
    controller->openMemberPrices(position);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("memberPriceDialog"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto *tabs = new CardKindTabs(controller);
    column->addWidget(tabs);
    // Parented to body directly, so it is destroyed with the dialog.
    auto *model = new CardTypeChoiceModel(controller, body);
    auto *rows = new EditorRows({.model = model,
        .make = [model](int row) -> QWidget * { return cardTypeRow(model->record(row), model->kind()); },
        .fits =
            [model](QWidget *widget, int row) {
                return widget->property("input").value<void *>() == model->record(row).tc.get()
                    && widget->property("kind").toInt() == model->kind();
            },
        .show = [](QWidget *, int) {}});
    rows->setObjectName(QStringLiteral("memberPriceRows"));
    column->addWidget(new ScrollBarShell({rows}), 1);
    // Only the tabs are connected here; the model connects its own refresh to the same signal.
    QObject::connect(controller, &PricingSettingController::memberPriceTabChanged, tabs, &CardKindTabs::showChosen);

    // On 确定 the controller receives the position and the body, so the amounts go to the segment
    // this dialog was opened for.
    AlertDialogUtil::showPopView(
        body, context, 366, 700, {}, [controller, position, body] { controller->confirmMemberPrices(position, body); },
        nullptr, QStringLiteral("会员价设置"));
}

void showRemoveRuleDialog(QWidget *context, PricingSettingController *controller, const ChargeRule &rule)
{
    // The dialog is known only after show() returns, so the confirm lambda holds a shared slot
    // that is filled afterwards and read when clicked. The QPointer turns null if the dialog is
    // destroyed first.
    auto dialog = std::make_shared<QPointer<DialogLayer>>();
    *dialog = AlertDialogUtil::show(
        SettingLogic::deletePrompt(rule.ruleName), context,
        [controller, id = rule.id, dialog] { controller->removePriceRule(id, dialog->data()); },
        AlertDialogUtil::Question::Destructive);
}

void showRemoveTemplateDialog(
    QWidget *context, PricingSettingController *controller, const PriceTemplate &priceTemplate)
{
    // Same pattern as the rule deletion, sending the template's id.
    auto dialog = std::make_shared<QPointer<DialogLayer>>();
    *dialog = AlertDialogUtil::show(
        SettingLogic::deletePrompt(priceTemplate.templateName), context,
        [controller, id = priceTemplate.id, dialog] { controller->removePriceTemplate(id, dialog->data()); },
        AlertDialogUtil::Question::Destructive);
}
