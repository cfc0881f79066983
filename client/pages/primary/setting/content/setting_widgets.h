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

// The rows of a list that is no table of records (the projects, the roles,
// the permissions, a dialog's segments), top to bottom, replaced as a whole
// when the list they show changes; the tables are the kit's (table()).
// Empty, it shows `empty` when one is given ("未查询到数据").
class SettingRows : public QWidget {
    Q_OBJECT
public:
    explicit SettingRows(std::function<QWidget *()> makeEmpty = {}, QWidget *parent = nullptr);

    // Takes ownership of `rows`.
    void replace(const QList<QWidget *> &rows);
    int count() const { return int(m_rows.size()); }
    QWidget *row(int index) const { return m_rows.value(index); }

private:
    std::function<QWidget *()> m_makeEmpty;
    QList<QWidget *> m_rows;
    QWidget *m_empty = nullptr;
};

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
// The label width of the settings forms.
inline constexpr int kFormLabelWidth = 100;
// A row of the settings forms (in their label width unless `params` gives
// one), its field or its select named `controlName` for tests.
FormInput *formInput(FormInput::Params params, const QString &controlName);
FormSelect *formSelect(FormSelect::Params params, const QString &controlName);

} // namespace SettingViews
