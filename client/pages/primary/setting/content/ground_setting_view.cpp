/*
 * Builds the venue's ground settings screen: a column of projects beside the table of the current
 * project's grounds. ProjectListModel and GroundTableModel read their records from
 * VenueSettingController, and both repaint their rows when the current project changes. Choosing a
 * project row calls selectProject on the controller. The project column is built from local
 * widgets: a bordered box, a tinted header with the "添加项目" link, and a delegate that paints each
 * row by hand. The edit and remove links open dialogs with the row's record.
 */
#include "pages/primary/setting/content/ground_setting_view.h"

#include "pages/primary/setting/content/empty_list_note.h"
#include "pages/primary/setting/content/setting_widgets.h"
#include "pages/primary/setting/popup/venue_popup.h"
#include "pages/primary/setting/venue_setting_controller.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/common_button.h"
#include "widget/common_search_bar.h"
#include "widget/gesture_tool.h"
#include "widget/kit_focus.h"
#include "widget/kit_painting.h"
#include "widget/record_table.h"
#include "widget/scroll_bar_shell.h"
#include "widget/table_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The small plus before "添加项目".
class PlusIcon : public QWidget {
public:
    PlusIcon()
    {
        setFixedSize(10, 10);
        // Mouse events pass through the icon, so a press on the plus reaches the "添加项目" widget it
        // sits in.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Two 2 px bars cross at the middle of the 10 px square: one across at rows 4 and 5, one
        // down at columns 4 and 5.
        painter.fillRect(QRect(0, 4, 10, 2), KitTheme::blue);
        painter.fillRect(QRect(4, 0, 2, 10), KitTheme::blue);
    }
};

// The box of the project column: a 1 px border in the table's line colour.
class ColumnBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(KitTheme::line);
        // The rect is shrunk by one pixel on the right and bottom, so the 1 px pen lands inside
        // the widget. The layout's 1 px margins keep the children off this border.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

class HeaderBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), KitTheme::lineSoft); }
};

// Paints a project's row as the column's rows have always looked: the text
// 20 px in from the left in the middle of the row, blue on the chosen tint
// for the current project, the button's overlay under the pointer, and the
// keyboard's ring round the row that has it.
class ProjectRowDelegate : public RecordDelegate {
public:
    using RecordDelegate::RecordDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // save and restore keep this row's font, pen, brush and render hints from carrying over to
        // the next row painted.
        painter->save();
        const QRect cell = option.rect;
        const bool current = index.data(ProjectListModel::CurrentRole).toBool();
        painter->fillRect(cell, current ? KitTheme::rowChosen : KitTheme::surface);
        const auto *view = qobject_cast<const RecordTableView *>(option.widget);
        // The hover overlay is painted on top of the base fill, so a hovered current row still has
        // its tint underneath.
        if (view && view->hoveredRow() == index.row())
            painter->fillRect(cell, KitTheme::buttonOverlay);
        painter->setFont(TextStyles::caption.font());
        painter->setPen(current ? KitTheme::blue : KitTheme::text);
        // The 20 px insets on both sides match the header's margins, so the names line up under
        // "全部".
        painter->drawText(
            cell.adjusted(20, 0, -20, 0), Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
        // The ring is drawn only when KitFocus lets the view show rings and this row is the view's
        // focused row.
        if (view && KitFocus::showsRing(view) && view->focusedRow() == index.row()) {
            painter->setRenderHint(QPainter::Antialiasing);
            // The path is set 1 px in from the cell and then half the pen width further. With a
            // width of 2, the ring's centre line runs 2 px in and its stroke covers 1 to 3 px in,
            // wholly inside the cell.
            const qreal half = KitTheme::focusRingWidth / 2.0;
            painter->setPen(QPen(KitTheme::focusRing, KitTheme::focusRingWidth));
            painter->setBrush(Qt::NoBrush);
            painter->drawPath(KitPaint::roundedRect(
                QRectF(cell.adjusted(1, 1, -1, -1)).adjusted(half, half, -half, -half), BorderRadius::all(4)));
        }
        painter->restore();
    }
};

} // namespace

ProjectListModel::ProjectListModel(VenueSettingController *controller, QObject *parent)
    : RecordListModel({{QStringLiteral("全部"), 1, false}}, parent), m_controller(controller)
{
    // Each projectListChanged makes the model read the controller's list again.
    connect(controller, &VenueSettingController::projectListChanged, this, &ProjectListModel::refresh);
    // Which row is the current project is the controller's, not the records'.
    connect(controller, &VenueSettingController::currentProjectChanged, this, &ProjectListModel::tellRowsChanged);
    refresh();
}

void ProjectListModel::refresh()
{
    // Once the controller is gone (the QPointer is null), update gets an empty list and the column
    // empties.
    update(m_controller ? m_controller->projectList() : QList<ProjectRecord>());
}

QVariant ProjectListModel::data(const QModelIndex &index, int role) const
{
    const ProjectRecord *project = recordAt(index);
    if (!project)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return SettingLogic::projectRowText(project->projectName, project->groundCount);
    case ActionsRole:
        // The row is one control, named by its text.
        return QStringList {SettingLogic::projectRowText(project->projectName, project->groundCount)};
    case ToneRole:
        // The tone comes from CurrentRole, so the current project's row reads as a link and every
        // other row as ordinary text.
        return int(data(index, CurrentRole).toBool() ? CellTone::Link : CellTone::Ordinary);
    case CurrentRole:
        // The current row is found by id, so it stays current across a reload as long as its id
        // stays the same. With no controller, no row is current.
        return m_controller && project->id == m_controller->currentProjectId();
    default:
        return {};
    }
}

GroundTableModel::GroundTableModel(VenueSettingController *controller, QObject *parent)
    : RecordListModel({{QStringLiteral("场地名称"), 1, false}, {QStringLiteral("显示排序"), 1, false},
                          {QStringLiteral("所属项目"), 1, false}, {QStringLiteral("操作"), 1, false}},
        parent),
      m_controller(controller)
{
    // groundListIsNew is passed along with the signal and the getter, so each change can be taken
    // either as a reload in place or as a new list.
    follow(controller, &VenueSettingController::groundListChanged, &VenueSettingController::groundList,
        &VenueSettingController::groundListIsNew);
    // The rows name the current project.
    connect(controller, &VenueSettingController::currentProjectChanged, this, &GroundTableModel::tellRowsChanged);
}

QVariant GroundTableModel::data(const QModelIndex &index, int role) const
{
    const GroundModel *ground = recordAt(index);
    if (!ground)
        return {};
    if (role == ActionsRole)
        return index.column() == Operation ? QVariant(QStringList {kEdit, kRemove}) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case Name:
        return ground->groundName;
    case Sort:
        return ground->sort;
    case Project:
        // Every row names the current project, whatever its own "projectId".
        return m_controller ? m_controller->currentProjectName() : QString();
    default:
        return {};
    }
}

GroundSettingScreen::GroundSettingScreen(VenueSettingController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("groundSettingScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);

    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(0, 0, 0, 0);
    // The query lives in groundSearchController, which is handed to the bar. The callback ignores
    // its string argument and reloads the ground list.
    auto *search = new CommonSearchBar({QStringLiteral("场地名称"),
        [controller](const QString &) { controller->getGroundList(); }, &controller->groundSearchController});
    search->setObjectName(QStringLiteral("groundSearch"));
    tools->addWidget(search);
    tools->addStretch(1);
    CommonButton *add = textButton(
        {QStringLiteral("添加场地"), 90, 30, true, [this, controller] { showAddGroundDialog(this, controller); }});
    add->setObjectName(QStringLiteral("addGroundButton"));
    tools->addWidget(add);
    column->addLayout(tools);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(20);
    // The project column keeps its fixed width, and the ground table takes the rest of the row
    // through its stretch of 1.
    body->addWidget(buildProjectColumn());
    m_groundModel = new GroundTableModel(controller);
    m_groundTable = SettingViews::table(m_groundModel, QStringLiteral("groundTable"), QStringLiteral("groundRows"),
        [this](int row, int, const QString &action) { act(row, action); });
    body->addWidget(m_groundTable, 1);
    column->addLayout(body, 1);
}

void GroundSettingScreen::load()
{
    // Both models read from the controller again, the project column first.
    m_projectModel->refresh();
    m_groundModel->refresh();
}

void GroundSettingScreen::act(int row, const QString &action)
{
    const GroundModel ground = m_groundModel->record(row);
    // Any other action text does nothing.
    if (action == GroundTableModel::kEdit)
        showChangeGroundDialog(this, m_controller, ground);
    else if (action == GroundTableModel::kRemove)
        showRemoveGroundDialog(this, m_controller, ground);
}

QWidget *GroundSettingScreen::buildProjectColumn()
{
    auto *box = new ColumnBox;
    box->setObjectName(QStringLiteral("projectColumn"));
    box->setFixedWidth(kProjectColumnWidth);
    auto *column = new QVBoxLayout(box);
    // The 1 px margins keep the header and rows inside ColumnBox's border.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    auto *header = new HeaderBar;
    // The header is given the same height as TableHeader::kHeight.
    header->setFixedHeight(TableHeader::kHeight);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 0, 20, 0);
    headerRow->setSpacing(4);
    // "全部" names the column; it is no choice.
    headerRow->addWidget(
        SettingViews::plainText(QStringLiteral("全部"), TextStyles::captionBold.in(KitTheme::formLabel)));
    headerRow->addStretch(1);
    auto *add = new QWidget;
    add->setObjectName(QStringLiteral("addProjectLink"));
    auto *addRow = new QHBoxLayout(add);
    addRow->setContentsMargins(0, 0, 0, 0);
    addRow->setSpacing(4);
    addRow->addWidget(new PlusIcon);
    QLabel *addText = SettingViews::plainText(QStringLiteral("添加项目"), TextStyles::caption.in(KitTheme::blue));
    // The text lets presses through, like the plus icon, so the whole link widget takes them.
    addText->setAttribute(Qt::WA_TransparentForMouseEvents);
    addRow->addWidget(addText);
    VenueSettingController *c = m_controller;
    // A press anywhere on the link opens the new-project dialog over this screen.
    GestureTool::wrap(add, [this, c] { showNewProjectDialog(this, c); });
    headerRow->addWidget(add);
    column->addWidget(header);

    // The model is parented to the box, so it goes away with the column.
    m_projectModel = new ProjectListModel(m_controller, box);
    RecordTableLook look = RecordTableLook::settingRows();
    // Rows get the plain surface colour without lines between them; the delegate paints the tint
    // of the current row itself.
    look.rowColor = KitTheme::surface;
    look.rowLines = false;
    // The row's one control takes the whole row, as wide as the rows
    // inside the column's border and beside its scrollbar.
    look.linkMinimumWidth = kProjectColumnWidth - 2 - ScrollBarShell::kThickness;
    m_projectRows = new RecordTableView(m_projectModel, look);
    m_projectRows->setObjectName(QStringLiteral("projectRows"));
    // The delegate is given the same look as the view and replaces the shared row painting.
    m_projectRows->setItemDelegate(new ProjectRowDelegate(look, m_projectRows));
    m_projectRows->setHighlightHoveredRow(true);
    connect(m_projectRows, &RecordTableView::actionTriggered, this, [this](int row, int, const QString &) {
        // The check drops a row index that is no longer in the model, for example after the list
        // shrank. The column and action text are ignored, so any action on a row selects its
        // project.
        if (row >= 0 && row < m_projectModel->rowCount())
            m_controller->selectProject(m_projectModel->record(row));
    });
    // An empty project list shows the "no data" note in place of rows.
    showNoDataWhenEmpty(m_projectRows);
    // The scroll shell holds the rows and takes all the height below the header.
    column->addWidget(new ScrollBarShell({m_projectRows}), 1);
    return box;
}
