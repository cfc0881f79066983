/*
 * Shows the pricing templates grouped by project as a list of collapsible sections, each a
 * clickable row above a table of that project's templates. TemplateGroupModel mirrors the
 * controller's groups. PricingTemplateScreen keeps one TemplateGroupSection per model row, both in
 * m_sections and in the layout, and adds, removes and moves them as the model's row signals say.
 * It pushes each group's state into its section through showGroup(). A click on a group row only
 * asks the controller to toggle it; the section itself changes only when showGroup() hands it the
 * group's new state.
 */
#include "pages/primary/setting/content/pricing_template_view.h"

#include "pages/primary/setting/content/editor_rows.h"
#include "pages/primary/setting/content/setting_widgets.h"
#include "pages/primary/setting/popup/pricing_popup.h"
#include "pages/primary/setting/pricing_setting_controller.h"
#include "pages/primary/setting/setting_controller.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/check_choice.h"
#include "widget/common_button.h"
#include "widget/common_select_button.h"
#include "widget/form_customer_widget.h"
#include "widget/form_select.h"
#include "widget/gesture_tool.h"
#include "widget/no_data_list.h"
#include "widget/record_table.h"
#include "widget/scroll_bar_shell.h"
#include "widget/table_header.h"
#include "widget/toggle_switch.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QVBoxLayout>

using namespace PricingLogic;

namespace {

// The small solid caret of a group: down while expanded, right otherwise.
class Caret : public QWidget {
public:
    // Fixed at 10 by 10 and blind to the mouse, so a press on the caret falls through to the group
    // row that does the toggling.
    Caret()
    {
        setFixedSize(10, 10);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setDown(bool down)
    {
        // Repaints only when the direction really changes.
        if (down == m_down)
            return;
        m_down = down;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // Down is a triangle spanning x 1 to 9 at y 3 with its tip at (5, 8); right is a triangle
        // spanning y 1 to 9 at x 3 with its tip at (8, 5).
        if (m_down) {
            path.moveTo(1, 3);
            path.lineTo(9, 3);
            path.lineTo(5, 8);
        } else {
            path.moveTo(3, 1);
            path.lineTo(8, 5);
            path.lineTo(3, 9);
        }
        path.closeSubpath();
        painter.fillPath(path, KitTheme::textSecondary);
    }

private:
    bool m_down = false;
};

} // namespace

// One group of the list: its row (the caret and the project's name), which
// expands or collapses it, above the table of its templates, shown while
// expanded. Both stay while the group is in the list; showGroup() takes the
// group's state as it comes.
class TemplateGroupSection : public QWidget {
public:
    // m_index starts as the group's row and is replaced by each showGroup(), so the click handler
    // below asks for the row given by the latest showGroup().
    TemplateGroupSection(PricingSettingController *controller, int index) : m_index(index)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);

        m_row = new QWidget;
        m_row->setFixedHeight(SettingViews::kRowHeight);
        auto *line = new QHBoxLayout(m_row);
        line->setContentsMargins(20, 0, 20, 0);
        line->setSpacing(8);
        m_caret = new Caret;
        line->addWidget(m_caret);
        m_name = SettingViews::plainText(QString(), TextStyles::captionBold);
        // Transparent for the mouse like the caret, so the whole row, text included, takes the
        // click.
        m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(m_name);
        line->addStretch(1);
        // m_index is read when the click happens, not when the lambda is made.
        GestureTool::wrap(m_row, [this, controller] { controller->toggleTemplateGroup(m_index); });
        column->addWidget(m_row);

        m_model = new TemplateTableModel;
        // The row passed to the callback is a row of this section's own m_model, so
        // m_model->record(row) is the template whose link was clicked.
        m_table = SettingViews::table(
            m_model, QString(), QString(),
            [this, controller](int row, int, const QString &) {
                // The one link of a row removes it, once confirmed.
                showRemoveTemplateDialog(this, controller, m_model->record(row));
            },
            true);
        // The table starts hidden; only showGroup() shows it, and only when its group has
        // showDetail set.
        m_table->hide();
        column->addWidget(m_table);
    }

    // Takes everything from the group each time, with no memory of the previous one. The names
    // follow the index: row 2 becomes "templateGroup2", "templateTable2" and "templateRows2". The
    // caret and the table follow showDetail, and the table's model gets the group's templates.
    void showGroup(int index, const TemplateGroup &group)
    {
        m_index = index;
        m_row->setObjectName(QStringLiteral("templateGroup%1").arg(index));
        m_table->setObjectName(QStringLiteral("templateTable%1").arg(index));
        m_table->view()->setObjectName(QStringLiteral("templateRows%1").arg(index));
        m_row->setProperty("expanded", group.showDetail);
        m_caret->setDown(group.showDetail);
        m_name->setText(group.projectName);
        m_model->update(group.templates);
        m_table->setVisible(group.showDetail);
    }

private:
    int m_index;
    QWidget *m_row = nullptr;
    Caret *m_caret = nullptr;
    QLabel *m_name = nullptr;
    TemplateTableModel *m_model = nullptr;
    RecordTable *m_table = nullptr;
};

TemplateGroupModel::TemplateGroupModel(PricingSettingController *controller, QObject *parent)
    : RecordListModel({{QStringLiteral("项目类型"), 2, true}, {QString(), 14, false}}, parent), m_controller(controller)
{
    // Refreshes on every priceTemplateListChanged and once here, so the model already holds the
    // controller's groups before any view connects to it; PricingTemplateScreen makes up for that
    // after its own connects.
    connect(controller, &PricingSettingController::priceTemplateListChanged, this, &TemplateGroupModel::refresh);
    refresh();
}

void TemplateGroupModel::refresh()
{
    // m_controller is a QPointer, so once the controller is destroyed a refresh empties the model
    // instead of reading through a dangling pointer.
    update(m_controller ? m_controller->priceTemplateList() : QList<TemplateGroup>());
}

QVariant TemplateGroupModel::data(const QModelIndex &index, int role) const
{
    const TemplateGroup *group = recordAt(index);
    if (!group)
        return {};
    // ExpandedRole answers for any column of the row; the project's name is given only for column
    // 0, and the other column stays blank.
    if (role == ExpandedRole)
        return group->showDetail;
    if ((role == Qt::DisplayRole || role == Qt::AccessibleTextRole) && index.column() == 0)
        return group->projectName;
    return {};
}

TemplateTableModel::TemplateTableModel(QObject *parent)
    : RecordListModel({{QStringLiteral("定价模板名称"), 2, false}, {QStringLiteral("定价时间"), 2, false},
                          {QStringLiteral("计费规则"), 2, false}, {QStringLiteral("状态"), 1, false},
                          {QStringLiteral("操作"), 2, false}},
        parent)
{
}

QVariant TemplateTableModel::data(const QModelIndex &index, int role) const
{
    const PriceTemplate *entry = recordAt(index);
    if (!entry)
        return {};
    // Only the Operation column offers an action, the single "删除" link; its display text is empty
    // because the switch below has no case for it.
    if (role == ActionsRole)
        return index.column() == Operation ? QVariant(QStringList {kRemove}) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case Name:
        return entry->templateName;
    case Weeks:
        return weeksText(entry->weeks);
    case Rule:
        return entry->ruleName;
    case Status:
        return templateStatusText(*entry);
    default:
        return {};
    }
}

PricingTemplateScreen::PricingTemplateScreen(
    PricingSettingController *controller, SettingController *page, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("pricingTemplateScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);

    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(0, 0, 0, 0);
    tools->addStretch(1);
    // The form shows as it was left: nothing is reset for it.
    CommonButton *add = textButton({QStringLiteral("添加定价模版"), 120, 30, true,
        [page] { page->openSidePanel(SettingController::PricingTemplatePanel); }});
    add->setObjectName(QStringLiteral("addTemplateButton"));
    tools->addWidget(add);
    column->addLayout(tools);

    // The model fills itself from the controller here, before the row signals below are connected.
    m_groupModel = new TemplateGroupModel(controller, this);
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("templateList"));
    auto *listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    listColumn->addWidget(new TableHeader({m_groupModel->columns()}));
    m_groups = new QWidget;
    m_groups->setObjectName(QStringLiteral("templateGroups"));
    // The list is white on the page's area, under its groups too.
    m_groups->setAutoFillBackground(true);
    QPalette white = m_groups->palette();
    white.setColor(QPalette::Window, KitTheme::surface);
    m_groups->setPalette(white);
    m_groupColumn = new QVBoxLayout(m_groups);
    m_groupColumn->setContentsMargins(0, 0, 0, 0);
    m_groupColumn->setSpacing(0);
    // m_groupColumn holds m_noGroups at index 0, the sections from index 1 on, and a stretch last;
    // every insert and move below counts on that order.
    m_noGroups = new NoDataList;
    m_groupColumn->addWidget(m_noGroups);
    m_groupColumn->addStretch(1);
    listColumn->addWidget(new ScrollBarShell({m_groups}), 1);
    column->addWidget(list, 1);

    // Sections follow the model's row signals one to one; dataChanged only refreshes what the
    // existing sections show.
    connect(m_groupModel, &QAbstractItemModel::rowsInserted, this,
        [this](const QModelIndex &, int first, int last) { addSections(first, last); });
    connect(m_groupModel, &QAbstractItemModel::rowsRemoved, this,
        [this](const QModelIndex &, int first, int last) { removeSections(first, last); });
    connect(m_groupModel, &QAbstractItemModel::rowsMoved, this,
        [this](
            const QModelIndex &, int first, int last, const QModelIndex &, int to) { moveSections(first, last, to); });
    connect(m_groupModel, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex &from, const QModelIndex &to) { showGroups(from.row(), to.row()); });
    // Rows loaded in the model's constructor emitted rowsInserted before these connections
    // existed, so their sections are made here; for example, three groups give addSections(0, 2).
    if (m_groupModel->rowCount() > 0)
        addSections(0, m_groupModel->rowCount() - 1);
}

void PricingTemplateScreen::load()
{
    m_groupModel->refresh();
    // refresh() may add, remove or move sections through the signals; this full pass then shows
    // each section's current group whether or not the refresh emitted anything.
    showGroups(0, int(m_sections.size()) - 1);
}

void PricingTemplateScreen::addSections(int first, int last)
{
    // Each new section takes the same index in m_sections as its row in the model; inserting in
    // ascending order keeps the earlier new ones in place.
    for (int row = first; row <= last; ++row) {
        auto *section = new TemplateGroupSection(m_controller, row);
        m_sections.insert(row, section);
        // After "未查询到数据", before the stretch.
        m_groupColumn->insertWidget(row + 1, section);
    }
    // The "未查询到数据" placeholder shows only while there are no sections.
    m_noGroups->setVisible(m_sections.isEmpty());
    // Every section from `first` to the end is shown again, because the insert pushed the later
    // ones down and their indices, names and click targets must follow; for example, inserting row
    // 1 into three groups redisplays rows 1 to 3.
    showGroups(first, int(m_sections.size()) - 1);
}

void PricingTemplateScreen::removeSections(int first, int last)
{
    // Removes from the last row down, so taking a higher row never shifts a lower one still to be
    // taken.
    for (int row = last; row >= first; --row) {
        TemplateGroupSection *section = m_sections.takeAt(row);
        // Later: the click that asked for the new list may be running in it.
        section->hide();
        // hide() takes the section off screen at once, while deleteLater() frees it only after the
        // current event is done.
        section->deleteLater();
    }
    m_noGroups->setVisible(m_sections.isEmpty());
    // After the removal `first` may equal the new size, and showGroups() then does nothing;
    // otherwise the sections that moved up get their new indices.
    showGroups(first, int(m_sections.size()) - 1);
}

// moveRowWidgets() is given offset 1 to skip the placeholder; redisplay starts at the row it
// returns and runs to the end.
void PricingTemplateScreen::moveSections(int first, int last, int to)
{
    // The sections go with their groups; row 0 stands after "未查询到数据".
    showGroups(moveRowWidgets(m_sections, m_groupColumn, 1, first, last, to), int(m_sections.size()) - 1);
}

void PricingTemplateScreen::showGroups(int first, int last)
{
    // Clamps the range to the sections that exist: a negative first starts at 0, and a last past
    // the end, or -1 for an empty list, stops the loop.
    for (int row = qMax(first, 0); row <= last && row < m_sections.size(); ++row)
        m_sections.at(row)->showGroup(row, m_groupModel->record(row));
}
