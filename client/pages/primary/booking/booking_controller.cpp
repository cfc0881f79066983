/*
 * Drives the booking page. Loads chain from the projects to the current project's grounds and then
 * the shown day's bookings, through the venue catalogue and the network tool. Each answer is
 * checked against a ticket or key from replies(), so only the latest of its kind is applied.
 * Changing the current project or the shown day goes through setters that drop answers still on
 * their way and empty the grid's bookings. The grid is laid out from groundList and timeSlots, and
 * the whole-ground lock flags are recomputed after every layout or bookings change. Taps go
 * through SelectionRules, which hands back a warning, an order card and a new selection.
 */
#include "pages/primary/booking/booking_controller.h"

#include "api/network_tool.h"
#include "common/clock.h"
#include "common/feedback.h"
#include "common/time_utils.h"
#include "session/venue_catalogue.h"

#include <QSet>

namespace {

// Keys under which replies() tracks each kind of load: a later take or a drop under the same key
// makes an answer's ticket no longer current.
const QString kProjects = QStringLiteral("projects");
const QString kGrounds = QStringLiteral("grounds");
const QString kBookingInfo = QStringLiteral("bookingInfo");

} // namespace

BookingController::BookingController()
{
    keepForAccount(m_state);
    keepForAccount(m_forms.m_state);
}

void BookingController::onInit()
{
    Controller::onInit();
    // What settings change reaches the grid while booking is part of the shell.
    connect(&VenueCatalogue::instance(), &VenueCatalogue::changed, this, [this](const VenueChange &change) {
        // Changes made while the section is hidden are ignored here.
        if (!isSectionShown())
            return;
        // A new project only needs the tab list again. Edited pricing changes prices and so the
        // rows, which calls for a full reload.
        if (change.kind == VenueChange::Kind::ProjectAdded)
            loadProjectList();
        else if (change.kind == VenueChange::Kind::PricingEdited)
            loadData();
    });
}

// ---- Loads

void BookingController::loadData()
{
    // The projects' answer asks for the grounds and then the day, of the
    // project current by then: each once per load, and none while no
    // project is current.
    loadProjectList();
    // The strip depends only on the shown day, so it is built without waiting for any answer.
    buildWeekStrip();
    m_forms.getPaymentPatternListData();
    m_forms.getCustomerListData();
}

const ProjectRecord *BookingController::currentProject() const
{
    // Returns nullptr when the current id is not in the list, for example before the projects
    // arrive or after the project left the catalogue.
    for (const ProjectRecord &project : m_state.projectList) {
        if (project.id == m_state.currentProjectId)
            return &project;
    }
    return nullptr;
}

void BookingController::loadProjectList()
{
    VenueCatalogue &catalogue = VenueCatalogue::instance();
    catalogue.loadProjects(
        this, [this, &catalogue, ticket = replies().take(kProjects)](VenueCatalogue::Outcome outcome) {
            // A newer loadProjectList has taken the key. This answer is stale and must not start a
            // second ground load.
            if (!ticket.isCurrent())
                return;
            // A list that could not be read leaves the tabs as they were.
            if (outcome == VenueCatalogue::Outcome::Taken)
                applyProjects(catalogue.projects());
            // Then the grid of the project current now, also when the
            // projects could not be read.
            loadGroundList();
        });
}

void BookingController::applyProjects(const QList<ProjectRecord> &projects)
{
    m_state.projectList = projects;
    // An empty list empties the tabs but leaves the current id and its slot length, minimum and
    // prices as they were.
    if (!m_state.projectList.isEmpty()) {
        // setCurrentProjectId also empties the grounds and the day, which the loadGroundList after
        // this call fills again.
        if (m_state.currentProjectId.isEmpty())
            setCurrentProjectId(m_state.projectList.first().id);
        // A project gone from the list keeps its id and its values.
        if (const ProjectRecord *current = currentProject()) {
            m_state.slotDuration = current->duration;
            m_state.minBookingCount = current->minNum;
            m_state.priceTemplates = current->templates;
            // The grid's prices follow the project's templates and slot length, so a refreshed
            // project re-prices every cell.
            m_state.grid.setPrices(m_state.priceTemplates, m_state.slotDuration);
        }
    }
    Q_EMIT projectsChanged();
    // The columns are the current project's hours, whichever project
    // of the list that is.
    if (m_state.timeSlots.isEmpty()) {
        if (const ProjectRecord *current = currentProject())
            setTimeSlots(SlotRules::buildTimeSlots(current->startTime, current->endTime, current->duration));
    }
}

void BookingController::buildWeekStrip()
{
    m_state.weekDays = SlotRules::weekOf(SlotRules::readDate(m_state.selectedDate));
    Q_EMIT weekDaysChanged();
}

void BookingController::getCalendar()
{
    buildWeekStrip();
    loadGroundList();
}

void BookingController::getNextWeek()
{
    const QList<WeekModel> &week = m_state.weekDays;
    // With an empty strip, the week of the shown day is built. Otherwise the day after the strip's
    // last day starts the lookup, which gives the following week.
    const QDate last
        = week.isEmpty() ? SlotRules::readDate(m_state.selectedDate) : SlotRules::readDate(week.last().date);
    m_state.weekDays = SlotRules::weekOf(week.isEmpty() ? last : last.addDays(1));
    Q_EMIT weekDaysChanged();
}

void BookingController::getLastWeek()
{
    const QList<WeekModel> &week = m_state.weekDays;
    // Mirrors getNextWeek, using the day before the strip's first day.
    const QDate first
        = week.isEmpty() ? SlotRules::readDate(m_state.selectedDate) : SlotRules::readDate(week.first().date);
    m_state.weekDays = SlotRules::weekOf(week.isEmpty() ? first : first.addDays(-1));
    Q_EMIT weekDaysChanged();
}

void BookingController::loadGroundList()
{
    // Before the projects have come there is no project to ask for; their
    // answer asks for the grounds (and so the day) itself.
    if (m_state.currentProjectId.isEmpty())
        return;
    // The id is copied so that the grounds taken are those of the project asked for. A project
    // change drops this ticket anyway.
    const QString projectId = m_state.currentProjectId;
    VenueCatalogue::instance().loadGrounds(
        projectId, this, [this, projectId, ticket = replies().take(kGrounds)](VenueCatalogue::Outcome outcome) {
            // With no answer the day is not asked for either. A stale ticket means a newer ground
            // load will do it.
            if (!ticket.isCurrent() || outcome == VenueCatalogue::Outcome::Unanswered)
                return;
            // A refusal keeps the old rows but still loads the day's bookings.
            if (outcome == VenueCatalogue::Outcome::Taken)
                applyGrounds(projectId);
            // After any answer, also a refusal.
            getGroundOrderInfo();
        });
}

void BookingController::applyGrounds(const QString &projectId)
{
    // The grid shows the grounds the project's pricing lists.
    const QSet<QString> priced = PriceRules::pricedGroundIds(m_state.priceTemplates);
    QList<GroundRow> grounds;
    for (const GroundModel &ground : VenueCatalogue::instance().grounds(projectId)) {
        if (priced.contains(ground.id))
            grounds.append(GroundRow {ground.id, ground.groundName, false});
    }
    // Set before setGroundList so that views reacting to groundsChanged read an empty list as "no
    // grounds" rather than "not yet".
    m_state.groundsLoaded = true;
    setGroundList(grounds);
    m_forms.offerGrounds(m_state.groundList);
}

void BookingController::getGroundOrderInfo()
{
    if (m_state.currentProjectId.isEmpty())
        return;
    // The date and project asked for are captured and compared again when the answer comes.
    const QString date = m_state.selectedDate;
    const QString project = m_state.currentProjectId;
    const FormData query {
        {QStringLiteral("date"), date},
        {QStringLiteral("projectId"), project},
    };
    NetworkTool::instance().get(QStringLiteral("/booking/get_booking_info"), query, this,
        latest(kBookingInfo, [this, date, project](std::optional<BaseEntity> reply) {
            // Moving to another day or project drops the answers on their
            // way (forgetShownDay); this holds even if one slipped by.
            if (date != m_state.selectedDate || project != m_state.currentProjectId)
                return;
            // No answer or a refusal leaves the day as it was: after forgetShownDay that is empty,
            // with dayLoaded false.
            const Json *info = successObject(reply);
            if (!info)
                return;
            std::optional<DayBookings> day = DayBookings::fromJson(*info);
            if (!day)
                return;
            m_state.occupyList = std::move(day->occupys);
            m_state.orderList = std::move(day->orders);
            m_state.dayLoaded = true;
            // The grid takes the bookings before any signal, so views reading cells see the new
            // day.
            m_state.grid.setBookings(m_state.occupyList, m_state.orderList);
            Q_EMIT dayBookingsChanged();
            // The whole-ground flags depend on the bookings just laid out, so they are recomputed
            // before groundsChanged.
            refreshWholeGroundLocks();
            Q_EMIT groundsChanged();
        }));
}

// ---- What the loads change

void BookingController::setCurrentProjectId(const QString &id)
{
    // The same id changes nothing, so the day and grounds already loaded stay.
    if (id == m_state.currentProjectId)
        return;
    m_state.currentProjectId = id;
    // The grounds belong to the old project, so they are put away along with the day.
    forgetShownDay(true);
}

void BookingController::setSelectedDate(const QString &date)
{
    if (date == m_state.selectedDate)
        return;
    m_state.selectedDate = date;
    // The grounds stay: only the day's bookings depend on the date.
    forgetShownDay(false);
    Q_EMIT selectedDateChanged();
}

void BookingController::forgetShownDay(bool grounds)
{
    // A get_booking_info answer still on its way for the old day or project is dropped before it
    // lands.
    replies().drop(kBookingInfo);
    m_state.occupyList.clear();
    m_state.orderList.clear();
    m_state.dayLoaded = false;
    // The grid is emptied too, and dayLoaded is false, so no cell can be tapped on stale bookings.
    m_state.grid.setBookings(m_state.occupyList, m_state.orderList);
    if (grounds) {
        replies().drop(kGrounds);
        m_state.groundsLoaded = false;
        // setGroundList recomputes the lock flags and emits groundsChanged itself.
        setGroundList({});
    } else {
        // The bookings are gone, so each ground's whole-ground flag must be computed again.
        refreshWholeGroundLocks();
        Q_EMIT groundsChanged();
    }
    Q_EMIT dayBookingsChanged();
}

void BookingController::setTimeSlots(const QList<TimeSlot> &slots)
{
    m_state.timeSlots = slots;
    // The layout takes both rows and columns, so a change to either lays out the grid again.
    m_state.grid.setLayout(m_state.groundList, m_state.timeSlots);
    refreshWholeGroundLocks();
    Q_EMIT timeSlotsChanged();
    m_forms.offerColumns(m_state.timeSlots);
}

void BookingController::setGroundList(const QList<GroundRow> &grounds)
{
    m_state.groundList = grounds;
    m_state.grid.setLayout(m_state.groundList, m_state.timeSlots);
    refreshWholeGroundLocks();
    Q_EMIT groundsChanged();
}

void BookingController::refreshWholeGroundLocks()
{
    // Each row's flag is read from the grid, so the grid must already hold the current layout and
    // bookings.
    for (int row = 0; row < m_state.groundList.size(); ++row)
        m_state.groundList[row].allLocked = m_state.grid.isGroundLocked(row);
}

// ---- Project tabs and the date row

void BookingController::selectProject(int index)
{
    // Indices outside the tabs are ignored.
    if (index < 0 || index >= m_state.projectList.size())
        return;
    const ProjectRecord project = m_state.projectList.at(index);
    // A project without pricing keeps the slot length shown before.
    if (!project.templates.isEmpty())
        m_state.slotDuration = project.duration;
    m_state.priceTemplates = project.templates;
    m_state.minBookingCount = project.minNum;
    // Called before loadGroundList so that the grounds are asked for the new id. It also empties
    // the day, unless this project was already current.
    setCurrentProjectId(project.id);
    m_state.grid.setPrices(m_state.priceTemplates, m_state.slotDuration);
    setSelectedSlots({});
    Q_EMIT projectsChanged();
    loadGroundList();
    // The columns always follow the chosen project's own hours and duration.
    setTimeSlots(SlotRules::buildTimeSlots(project.startTime, project.endTime, project.duration));
}

void BookingController::selectDay(const QString &date)
{
    // Clears the old day, then reloads the grounds, whose answer loads the new day.
    setSelectedDate(date);
    setSelectedSlots({});
    loadGroundList();
}

void BookingController::showToday()
{
    // getCalendar rebuilds the strip around today and reloads the grounds.
    setSelectedDate(SlotRules::today());
    setSelectedSlots({});
    getCalendar();
}

void BookingController::pickCalendarDate(const QString &date)
{
    setSelectedDate(date);
    setSelectedSlots({});
    getCalendar();
}

// ---- The grid

CellMoment BookingController::cellMoment() const
{
    // The clock is read once, so every cell of a pass compares against the same moment.
    return CellMoment::at(m_state.selectedDate, Clock::now());
}

CellInfo BookingController::cell(int row, int column, const CellMoment &moment) const
{
    // A default CellInfo made untappable, so callers need no bounds check of their own.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) {
        CellInfo outside;
        outside.tappable = false;
        return outside;
    }
    CellInfo info = m_state.grid.cell(row, column, moment);
    // No cell can be chosen until the shown day's bookings have arrived.
    info.tappable = info.tappable && m_state.dayLoaded;
    return info;
}

std::optional<CellInfo> BookingController::cellAt(
    const QString &groundId, const QString &time, const CellMoment &moment) const
{
    const int row = m_state.grid.rowOf(groundId);
    const int column = m_state.grid.columnOf(time);
    // rowOf and columnOf answer with a negative value when the ground or slot start is not on the
    // grid.
    if (row < 0 || column < 0)
        return std::nullopt;
    return cell(row, column, moment);
}

std::optional<OrderRecord> BookingController::coveringOrder(int row, int column) const
{
    // The grid answers with an index into its own orders, or a negative value when no order covers
    // the cell.
    const int order = m_state.grid.coveringOrder(row, column);
    if (order < 0)
        return std::nullopt;
    return m_state.grid.orders().at(order);
}

QString BookingController::getSelItemString(const QString &groundId, const QString &time) const
{
    return PriceRules::slotPrice(m_state.priceTemplates, groundId, getTimeSecs(time), m_state.slotDuration);
}

void BookingController::tapCell(int row, int column)
{
    // The indices feed at() on timeSlots and groundList below, so they are checked first.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    const CellInfo info = cell(row, column, cellMoment());
    if (!info.tappable)
        return;
    SelectionClick click;
    click.date = m_state.selectedDate;
    click.time = m_state.timeSlots.at(column).time;
    click.groundId = m_state.groundList.at(row).id;
    click.groundName = m_state.groundList.at(row).groundName;
    click.price = info.price;
    // Free and Locked map directly. Every other shown status counts as booked and carries its
    // covering order, which may be empty.
    if (info.shown == CellStatus::Free) {
        click.kind = SlotKind::Free;
    } else if (info.shown == CellStatus::Locked) {
        click.kind = SlotKind::Locked;
    } else {
        click.kind = SlotKind::Booked;
        click.order = coveringOrder(row, column);
    }
    // The rules see the current selection, slot length, orders and columns. Each part of the
    // outcome is optional and is applied on its own.
    const SelectionOutcome outcome = SelectionRules::checkAddSelGrounds(
        m_state.selectedSlots, click, m_state.slotDuration, m_state.orderList, m_state.timeSlots);
    if (!outcome.warning.isEmpty())
        Feedback::warning(outcome.warning);
    if (outcome.card) {
        m_state.orderCard = *outcome.card;
        Q_EMIT orderCardChanged();
    }
    if (outcome.selection)
        setSelectedSlots(*outcome.selection);
}

void BookingController::setSelectedSlots(const QList<SelectionItem> &items)
{
    // The card names the selected order: with nothing selected it would name
    // one that no operation acts on any more.
    if (items.isEmpty() && m_state.orderCard.visible) {
        m_state.orderCard.visible = false;
        Q_EMIT orderCardChanged();
    }
    // Empty to empty emits nothing.
    if (items.isEmpty() && m_state.selectedSlots.isEmpty())
        return;
    m_state.selectedSlots = items;
    // setSelection answers with the cells whose badge changed, so views redraw only those.
    Q_EMIT selectionChanged(m_state.grid.setSelection(m_state.selectedSlots));
}

QString BookingController::calculatePrice() const
{
    return SelectionRules::calculatePrice(m_state.selectedSlots);
}

// ---- Page frame

void BookingController::setOperateButtonTap(int index, std::function<void()> onTap)
{
    // Indices outside the buttons are ignored.
    if (index >= 0 && index < m_operateButtons.size())
        m_operateButtons[index].onTap = std::move(onTap);
}

void BookingController::setDrawerOpen(bool open)
{
    // An unchanged value emits nothing.
    if (open == m_state.drawerOpen)
        return;
    m_state.drawerOpen = open;
    Q_EMIT drawerChanged();
}

void BookingController::setDrawerIndex(int index)
{
    if (index == m_state.drawerIndex)
        return;
    m_state.drawerIndex = index;
    Q_EMIT drawerChanged();
}

void BookingController::setPreviousDrawerIndex(int index)
{
    // Stored without a signal: nothing shown depends on it directly.
    m_state.previousDrawerIndex = index;
}

void BookingController::openDrawer(int index)
{
    // Both fields are set and a single drawerChanged is emitted, even if nothing changed.
    m_state.drawerIndex = index;
    m_state.drawerOpen = true;
    Q_EMIT drawerChanged();
}

void BookingController::bookingSent()
{
    setDrawerOpen(false);
    // The day is asked for again while the selection still stands. The selection is emptied last,
    // which also hides the order card.
    getGroundOrderInfo();
    m_state.extendSlots.clear();
    Q_EMIT extensionChanged();
    setSelectedSlots({});
}

// ---- What the operation buttons do

bool BookingController::checkButtonAvailable(const QString &title) const
{
    return OperateRules::checkButtonAvailable(title, m_state.selectedSlots);
}

std::optional<QString> BookingController::getSelectGrounds() const
{
    // The slot length goes along with the selection, so that each item's span can be written out.
    return OperateRules::getSelectGrounds(m_state.selectedSlots, m_state.slotDuration);
}

std::optional<QString> BookingController::cancelPrompt() const
{
    return OperateRules::cancelPrompt(m_state.selectedSlots, m_state.slotDuration);
}
