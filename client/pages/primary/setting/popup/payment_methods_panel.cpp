/*
 * Shows the payment methods as a table model that mirrors the controller's list, with an add
 * button that switches the setting page's drawer to the new-method panel. The model is tied to the
 * controller through follow(), and load() asks it to refresh. Flipping a row's switch only asks
 * the controller to edit that method's status. The table's visibility tracks the model's row count
 * through its reset, insert and remove signals.
 */
#include "pages/primary/setting/popup/payment_methods_panel.h"

#include "pages/primary/setting/content/setting_widgets.h"
#include "pages/primary/setting/payment_setting_controller.h"
#include "pages/primary/setting/setting_controller.h"
#include "theme/kit_theme.h"
#include "widget/common_button.h"
#include "widget/record_table.h"
#include "widget/scroll_bar_shell.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QWidget *addButton(SettingController *page)
{
    // The click only sets the page's drawer index; the page decides what that index shows.
    CommonButton *add = textButton({QStringLiteral("添加"), 80, 30, true,
        [page] { page->setDrawerIndex(SettingController::NewPaymentMethodPanel); }});
    add->setObjectName(QStringLiteral("addPaymentMethod"));
    return add;
}

} // namespace

PaymentMethodTableModel::PaymentMethodTableModel(PaymentSettingController *controller, QObject *parent)
    : RecordListModel({{QStringLiteral("支付名称"), 1, false}, {QStringLiteral("状态"), 1, false}}, parent)
{
    // Ties the rows to the controller's list, given as the change signal and the getter that
    // returns the list.
    follow(controller, &PaymentSettingController::paymentPatternListChanged,
        &PaymentSettingController::paymentPatternList);
}

QVariant PaymentMethodTableModel::data(const QModelIndex &index, int role) const
{
    const PaymentPatternModel *method = recordAt(index);
    if (!method)
        return {};
    // The status column answers only the switch role, and is true only when status is exactly "1".
    // Any other value, empty included, shows the switch off.
    if (role == SwitchRole)
        return index.column() == Status ? QVariant(method->status == QLatin1String("1")) : QVariant();
    // Only the name column has text, for both display and accessibility; the status column has
    // none.
    if (index.column() == Name && (role == Qt::DisplayRole || role == Qt::AccessibleTextRole))
        return method->typeName;
    return {};
}

PaymentMethodsPanel::PaymentMethodsPanel(PaymentSettingController *controller, SettingController *page, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("paymentMethodsPanel"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The table as long as its rows, "添加" right under it; all of it
    // scrolls when the methods outgrow the panel.
    auto *content = new QWidget;
    content->setAutoFillBackground(true);
    QPalette white = content->palette();
    white.setColor(QPalette::Window, KitTheme::surface);
    content->setPalette(white);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(20);

    m_model = new PaymentMethodTableModel(controller);
    // The column and text arguments are ignored; the row alone picks the method.
    const auto toggle = [this](int row, int, const QString &) {
        // The switch asks; it moves when the reloaded list says so.
        const PaymentPatternModel method = m_model->record(row);
        m_controller->editPaymentPatternStatus(method);
    };
    m_table = SettingViews::table(
        m_model, QStringLiteral("paymentMethodTable"), QStringLiteral("paymentMethodRows"), toggle, true);
    column->addWidget(m_table);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(addButton(page));
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);
    outer->addWidget(new ScrollBarShell({content}));

    // With no method the panel offers only "添加".
    const auto followRows = [this] { m_table->setVisible(m_model->rowCount() > 0); };
    connect(m_model, &QAbstractItemModel::modelReset, this, followRows);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, followRows);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, followRows);
    // Applied once here as well, because the three signals only report later changes, not the rows
    // the model starts with.
    followRows();
}

void PaymentMethodsPanel::load()
{
    // Delegates to the model; any row change it causes reaches followRows through the signals
    // connected in the constructor.
    m_model->refresh();
}
