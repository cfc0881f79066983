#pragma once

#include "theme/theme_data.h"
#include "widget/form_input.h"
#include "widget/form_select.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class RecordTable;
class RecordTableModel;

namespace SettingViews {

// A text of the page, never read as markup (service texts show as typed).
QLabel *plainText(const QString &text, const TextStyle &style);
// A blue link ("修改", "删除", "自定义") reached with Tab and worked with
// Space or Enter.
QWidget *link(const QString &text, std::function<void()> onTap, const QString &objectName = QString());
// A table of the settings screens (RecordTable) called `objectName`, its
// rows' view `viewName`: the header and rows of `model`, which it takes
// over, in the settings' look, the header running over the rows'
// scrollbar; `act` answers a row's links and switches. `fitRows`: as tall
// as its rows, in a panel that scrolls whole.
using TableAction = std::function<void(int row, int column, const QString &action)>;
RecordTable *table(
    RecordTableModel *model, const QString &objectName, const QString &viewName, TableAction act, bool fitRows = false);
// The height of a row of the settings' lists, as of their tables' rows.
inline constexpr int kRowHeight = 45;
// The body of a dialog's form called `objectName`: `rows` top to bottom, no
// spacing of their own, room left below them.
QWidget *formBody(const QString &objectName, const QList<QWidget *> &rows);
// The label width of the settings forms.
inline constexpr int kFormLabelWidth = 100;
// A row of the settings forms (in their label width unless `params` gives
// one), its field or its select named `controlName` for tests.
FormInput *formInput(FormInput::Params params, const QString &controlName);
FormSelect *formSelect(FormSelect::Params params, const QString &controlName);

} // namespace SettingViews
