#include "pages/primary/booking/popup/select_member_view.h"

#include "model/table_header_model.h"
#include "pages/primary/booking/booking_controller.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/common_button.h"
#include "widget/common_search_bar.h"
#include "widget/common_text_field.h"
#include "widget/kit_painting.h"
#include "widget/no_data_list.h"
#include "widget/radio_group.h"
#include "widget/scroll_bar_shell.h"
#include "widget/table_header.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QList<int> kFlexes = {5, 10, 40};
constexpr int kRowHeight = 45;

// Lines left, right and below, as the list's rows have them.
class RowBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(0, 0, 1, height(), KitTheme::line);
        painter.fillRect(width() - 1, 0, 1, height(), KitTheme::line);
        painter.fillRect(0, height() - 1, width(), 1, KitTheme::line);
    }
};

QLabel *cellText(const QString &text)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    applyTextStyle(label, TextStyles::captionMedium);
    return label;
}

QWidget *memberRow(BookingController *c, int index)
{
    const CustomerModel &customer = c->forms().customerList().at(index);
    auto *box = new RowBox;
    // The row spans the list's width, as the header's columns do.
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *cells = new QHBoxLayout(box);
    cells->setContentsMargins(0, 0, 0, 1);
    cells->setSpacing(0);
    auto *radio = new RadioChoice(QString());
    radio->setObjectName(QStringLiteral("memberRadio%1").arg(index));
    radio->setChosen(customer.selected);
    QObject::connect(radio, &QAbstractButton::clicked, box, [c, index] { c->forms().tapCustomerRow(index); });
    auto *radioCell = new QWidget;
    auto *radioLayout = new QHBoxLayout(radioCell);
    radioLayout->setContentsMargins(0, 0, 0, 0);
    radioLayout->addWidget(radio, 0, Qt::AlignCenter);
    cells->addWidget(radioCell, kFlexes.at(0));
    cells->addWidget(cellText(customer.realname), kFlexes.at(1));
    cells->addWidget(cellText(customer.mobile), kFlexes.at(2));
    auto *row = new CommonButton({.height = kRowHeight,
        .onPressed = [c, index] { c->forms().tapCustomerRow(index); },
        .child = box,
        .backgroundColor = KitTheme::memberPickerRow,
        .radius = 0});
    row->setObjectName(QStringLiteral("memberRow%1").arg(index));
    return row;
}

// The rows, or the empty row when the last load found nobody.
QWidget *memberList(BookingController *c)
{
    if (c->forms().customerList().isEmpty())
        return new NoDataList;
    auto *rows = new QWidget;
    rows->setAutoFillBackground(true);
    QPalette palette = rows->palette();
    palette.setColor(QPalette::Window, KitTheme::surface);
    rows->setPalette(palette);
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < c->forms().customerList().size(); ++i)
        column->addWidget(memberRow(c, i));
    column->addStretch(1);
    auto *shell = new ScrollBarShell({.child = rows, .color = KitTheme::frame});
    shell->scrollArea()->viewport()->setPalette(palette);
    return shell;
}

} // namespace

QWidget *selectMemberView(BookingController *c)
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("selectMemberView"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    auto *search = new CommonSearchBar({.placeholder = QStringLiteral("会员姓名、手机号"),
        .onSearch = [c](const QString &) { c->forms().getCustomerListData(); },
        .textController = &c->forms().memberSearchInput,
        .width = 260});
    search->field()->setObjectName(QStringLiteral("memberSearch"));
    column->addWidget(search, 0, Qt::AlignLeft);
    column->addSpacing(20);
    column->addWidget(new TableHeader({.columns = {TableHeaderModel(QString(), kFlexes.at(0), false),
                                           TableHeaderModel(QStringLiteral("会员姓名"), kFlexes.at(1), false),
                                           TableHeaderModel(QStringLiteral("手机号"), kFlexes.at(2), false)},
        .shaded = true}));
    auto *holder = new QWidget;
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(holder, 1);
    // The rows follow the list: a load replaces them, a press marks one.
    const auto showRows = [c, holder, holderLayout] {
        while (QLayoutItem *item = holderLayout->takeAt(0)) {
            if (QWidget *old = item->widget()) {
                old->hide();
                old->deleteLater();
            }
            delete item;
        }
        holderLayout->addWidget(memberList(c));
    };
    showRows();
    QObject::connect(&c->forms(), &BookingFormController::customersChanged, holder, showRows);
    return view;
}
