/*
 * Builds the widgets the settings screens share: plain-text labels, tappable links, record tables
 * in the settings' row look, dialog form bodies, and labelled form rows whose controls carry
 * object names for tests.
 */
#include "pages/primary/setting/content/setting_widgets.h"

#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/gesture_tool.h"
#include "widget/kit_painting.h"
#include "widget/record_table.h"

#include <QLabel>
#include <QVBoxLayout>

namespace SettingViews {

QWidget *formBody(const QString &objectName, const QList<QWidget *> &rows)
{
    auto *body = new QWidget;
    body->setObjectName(objectName);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (QWidget *row : rows)
        column->addWidget(row);
    // The stretch takes the spare height, so the rows keep their own heights at the top of a
    // taller dialog.
    column->addStretch(1);
    return body;
}

QLabel *plainText(const QString &text, const TextStyle &style)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    applyTextStyle(label, style);
    return label;
}

QWidget *link(const QString &text, std::function<void()> onTap, const QString &objectName)
{
    QLabel *label = plainText(text, TextStyles::caption.in(KitTheme::blue));
    // An empty name falls back to "settingLink", so every link has an object name.
    label->setObjectName(objectName.isEmpty() ? QStringLiteral("settingLink") : objectName);
    return GestureTool::wrap(label, std::move(onTap));
}

RecordTable *table(
    RecordTableModel *model, const QString &objectName, const QString &viewName, TableAction act, bool fitRows)
{
    RecordTable::Params params;
    params.model = model;
    params.look = RecordTableLook::settingRows();
    params.viewName = viewName;
    params.headerOverScrollBar = true;
    params.fitRows = fitRows;
    auto *table = new RecordTable(std::move(params));
    table->setObjectName(objectName);
    // The table is the connection's context, so `act` stops being called once the table is
    // destroyed.
    QObject::connect(table->view(), &RecordTableView::actionTriggered, table, std::move(act));
    return table;
}

FormInput *formInput(FormInput::Params params, const QString &controlName)
{
    // Zero means unset, so a row asking for no width gets kFormLabelWidth (100) instead; a row
    // asking for 70 keeps 70.
    if (params.labelWidth == 0)
        params.labelWidth = kFormLabelWidth;
    auto *row = new FormInput(std::move(params));
    row->field()->setObjectName(controlName);
    return row;
}

FormSelect *formSelect(FormSelect::Params params, const QString &controlName)
{
    if (params.labelWidth == 0)
        params.labelWidth = kFormLabelWidth;
    auto *row = new FormSelect(std::move(params));
    row->select()->setObjectName(controlName);
    return row;
}

} // namespace SettingViews
