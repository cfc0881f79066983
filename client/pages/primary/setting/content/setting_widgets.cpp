#include "pages/primary/setting/content/setting_widgets.h"

#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/gesture_tool.h"
#include "widget/kit_painting.h"
#include "widget/record_table.h"
#include "widget/window_buttons.h"

#include <QLabel>
#include <QVBoxLayout>

SettingRows::SettingRows(std::function<QWidget *()> makeEmpty, QWidget *parent)
    : QWidget(parent), m_makeEmpty(std::move(makeEmpty))
{
    // Tables are white on the page's area, under their rows too.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, KitTheme::surface);
    setPalette(white);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    replace({});
}

void SettingRows::replace(const QList<QWidget *> &rows)
{
    auto *column = static_cast<QVBoxLayout *>(layout());
    // Later: the click that asked for new rows may be running in one of them.
    for (QWidget *old : std::as_const(m_rows)) {
        old->hide();
        old->deleteLater();
    }
    if (m_empty) {
        m_empty->hide();
        m_empty->deleteLater();
        m_empty = nullptr;
    }
    m_rows = rows;
    if (m_rows.isEmpty() && m_makeEmpty)
        m_empty = m_makeEmpty();
    const QList<QWidget *> shown = m_empty ? QList<QWidget *> {m_empty} : m_rows;
    for (qsizetype i = 0; i < shown.size(); ++i)
        column->insertWidget(int(i), shown.at(i));
    // New controls came into the window: its buttons stay last for Tab.
    DragStrip::placeButtonsLastIn(this);
}

namespace SettingViews {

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
    QObject::connect(table->view(), &RecordTableView::actionTriggered, table, std::move(act));
    return table;
}

FormInput *formInput(FormInput::Params params, const QString &controlName)
{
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
