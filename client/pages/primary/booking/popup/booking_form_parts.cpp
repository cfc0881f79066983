#include "pages/primary/booking/popup/booking_form_parts.h"

#include "pages/primary/booking/booking_controller.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/common_button.h"
#include "widget/common_select_button.h"
#include "widget/common_text_field.h"
#include "widget/form_customer_widget.h"
#include "widget/form_input.h"
#include "widget/form_select.h"
#include "widget/kit_painting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace BookingFormParts {

RebuiltPart::RebuiltPart(BookingController *controller, std::function<QString()> key, std::function<QWidget *()> build)
    : m_key(std::move(key)), m_build(std::move(build))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_lastKey = m_key();
    m_part = m_build();
    if (m_part)
        layout->addWidget(m_part);
    else
        hide();
    // Not shown here otherwise: without a parent yet it would open a window of its own.
    const auto follow = [this] {
        if (m_key() != m_lastKey)
            rebuild();
    };
    QObject::connect(&controller->forms(), &BookingFormController::formChanged, this, follow);
    QObject::connect(controller, &Controller::accountStateCleared, this, follow);
}

void RebuiltPart::rebuild()
{
    m_lastKey = m_key();
    if (m_part) {
        m_part->hide();
        m_part->deleteLater();
    }
    m_part = m_build();
    if (m_part)
        layout()->addWidget(m_part);
    setVisible(m_part != nullptr);
}

QWidget *paymentRow(BookingController *c, int labelWidth)
{
    const auto key = [c] {
        QStringList labels {c->forms().paymentLabel()};
        for (const PaymentOption &option : c->forms().paymentOptions())
            labels.append(option.label);
        return labels.join(QLatin1Char('\n'));
    };
    return new RebuiltPart(c, key, [c, labelWidth]() -> QWidget * {
        QList<SelectItem> items;
        for (int i = 0; i < c->forms().paymentOptions().size(); ++i) {
            const QString label = c->forms().paymentOptions().at(i).label;
            items.append(SelectItem {label, label, [c, i] { c->forms().choosePaymentOption(i); }});
        }
        auto *row = new FormSelect({.label = QStringLiteral("支付方式"),
            .labelWidth = labelWidth,
            .value = c->forms().paymentLabel(),
            .items = items,
            .width = 190});
        row->select()->setObjectName(QStringLiteral("paymentSelect"));
        return row;
    });
}

QWidget *cardRow(BookingController *c, int labelWidth, std::function<bool()> shown)
{
    const auto key = [c, shown] {
        QStringList parts {shown() ? QStringLiteral("shown") : QString(), c->forms().cardLabel(),
            c->forms().cardBalanceText(), c->forms().cardValidDate()};
        for (const CardOption &option : c->forms().cardOptions())
            parts.append(option.label);
        return parts.join(QLatin1Char('\n'));
    };
    return new RebuiltPart(c, key, [c, labelWidth, shown]() -> QWidget * {
        if (!shown())
            return nullptr;
        QList<SelectItem> items;
        for (int i = 0; i < c->forms().cardOptions().size(); ++i) {
            const QString label = c->forms().cardOptions().at(i).label;
            items.append(SelectItem {label, label, [c, i] { c->forms().chooseCard(i); }});
        }
        auto *select = new CommonSelectButton({.width = 190,
            .height = 30,
            .value = c->forms().cardLabel(),
            .fontSize = 12,
            .placeholder = QStringLiteral("选择会员卡"),
            .items = items});
        select->setObjectName(QStringLiteral("cardSelect"));
        QList<QWidget *> children {select};
        if (!c->forms().cardLabel().isEmpty()) {
            const TextStyle grey = TextStyles::captionMedium.in(KitTheme::textMuted);
            auto *balance = kitText(QStringLiteral("剩余：") + c->forms().cardBalanceText()
                    + QStringLiteral("    有效期：") + c->forms().cardValidDate(),
                grey);
            balance->setObjectName(QStringLiteral("cardBalance"));
            children.append(balance);
        }
        auto *row = new FormCustomerWidget(
            {.label = QStringLiteral("会员卡"), .labelWidth = labelWidth, .children = {spaced(children)}});
        row->setObjectName(QStringLiteral("cardRow"));
        return row;
    });
}

QWidget *priceRow(BookingController *c, const QString &label, int labelWidth)
{
    return new RebuiltPart(
        c, [c] { return c->forms().priceUnit(); },
        [c, label, labelWidth]() -> QWidget * {
            auto *row = new FormInput({.label = label,
                .labelWidth = labelWidth,
                .textController = &c->forms().priceInput,
                .inputFormatters = {moneyInputFormatter()},
                .placeholder = QStringLiteral("请输入"),
                .unit = c->forms().priceUnit(),
                .width = 190,
                .maxLength = 8});
            row->field()->setObjectName(QStringLiteral("bookingPrice"));
            return row;
        });
}

QWidget *remarkRow(BookingController *c, int labelWidth, int height)
{
    auto *remark = new CommonTextField({.textController = &c->forms().remarkInput,
        .placeholder = QStringLiteral("选填"),
        .multiline = true,
        .showCounter = true,
        .width = 300,
        .height = height,
        .maxLength = 256});
    remark->setObjectName(QStringLiteral("bookingRemark"));
    return new FormCustomerWidget({.label = QStringLiteral("备注"),
        .labelWidth = labelWidth,
        .children = {remark},
        .bottomSpace = false,
        .crossAxisAlignment = Qt::AlignTop});
}

CommonButton *selectMemberButton(BookingController *c)
{
    auto *button = new CommonButton({.width = 80,
        .height = 30,
        .onPressed = [c] { c->forms().openMemberPicker(); },
        .child = kitText(QStringLiteral("选择会员"), TextStyles::captionBold.in(KitTheme::textOnFill)),
        .backgroundColor = KitTheme::blue});
    button->setObjectName(QStringLiteral("selectMemberButton"));
    return button;
}

CommonButton *footerButton(const QString &text, int width, const QColor &fill, std::function<void()> onPressed)
{
    const bool white = !fill.isValid();
    return new CommonButton({.width = width,
        .height = 30,
        .onPressed = std::move(onPressed),
        .child = kitText(text, TextStyles::bodyBold.in(white ? KitTheme::text : KitTheme::textOnFill)),
        .backgroundColor = white ? KitTheme::surface : fill,
        .showBorder = white,
        .borderSide = BorderSide {KitTheme::cancelBorder, 1}});
}

QWidget *spaced(const QList<QWidget *> &children, int spacing)
{
    auto *part = new QWidget;
    auto *row = new QHBoxLayout(part);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    for (QWidget *child : children)
        row->addWidget(child);
    return part;
}

QWidget *footerRow(const QList<QWidget *> &buttons)
{
    auto *footer = new QWidget;
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addStretch(1);
    for (QWidget *button : buttons)
        row->addWidget(button);
    row->addStretch(1);
    return footer;
}

} // namespace BookingFormParts
