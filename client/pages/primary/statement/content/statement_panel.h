#pragma once

#include "pages/primary/statement/statement_controller.h"
#include "pages/primary/statement/statement_logic.h"
#include "widget/common_select_button.h"

#include <QWidget>

#include <functional>

class ConditionSearchBar;
class RangeDateSelector;
class RecordTable;
class RowTableModel;

// One statement list on screen: its filter row (a select, the date range and
// the condition search) above its table and pager. It shows the list's state
// in the controller and hands every event to it. Built anew each time the
// list comes on screen, so its search bar starts at "姓名" again while the
// list keeps its search type and text.
class StatementPanel : public QWidget {
    Q_OBJECT
public:
    struct Params {
        StatementController *controller = nullptr;
        StatementList which = StatementList::Issuing;
        // What the list is called (its segment's or tab's title), its table's accessible name.
        QString title {};
        // The select in front: its placeholder, its face text and its
        // entries (asked again when the shell's card types change).
        QString selectPlaceholder {};
        std::function<QString()> selectValue {};
        std::function<QList<SelectItem>()> selectItems {};
        // The rows of the list as the table shows them, each with its record's identity.
        std::function<QList<KeyedRow>()> rows {};
        std::function<void(int row, const QString &action)> onAction {};
    };

    static constexpr int kSelectWidth = 130;
    static constexpr int kSelectHeight = 30;
    static constexpr int kSearchWidth = 170;

    explicit StatementPanel(Params params, QWidget *parent = nullptr);

    CommonSelectButton *filterSelect() const { return m_select; }
    RangeDateSelector *dateRange() const { return m_range; }
    ConditionSearchBar *searchBar() const { return m_search; }
    RecordTable *table() const { return m_table; }

private:
    void showFilters();
    void showRows();

    Params m_params;
    CommonSelectButton *m_select = nullptr;
    RangeDateSelector *m_range = nullptr;
    ConditionSearchBar *m_search = nullptr;
    RowTableModel *m_rows = nullptr;
    RecordTable *m_table = nullptr;
};

// The confirmation of a statement command: `message`, "取消" and "确定",
// opening on "取消" (each command undoes something). "确定" runs `command`,
// giving it what closes this dialog once the service has accepted the command.
void confirmStatementCommand(
    const QString &message, QWidget *context, std::function<void(std::function<void()> closeConfirmation)> command);
