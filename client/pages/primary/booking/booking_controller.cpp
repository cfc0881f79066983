#include "pages/primary/booking/booking_controller.h"

#include "api/network_tool.h"
#include "common/clock.h"
#include "common/constants.h"
#include "common/feedback.h"
#include "common/time_utils.h"
#include "model/record_list.h"
#include "model/record_reader.h"
#include "pages/primary/booking/booking_form_logic.h"
#include "session/venue_catalogue.h"

#include <QSet>

#include <algorithm>

namespace {

const QString kProjects = QStringLiteral("projects");
const QString kGrounds = QStringLiteral("grounds");
const QString kBookingInfo = QStringLiteral("bookingInfo");
const QString kPayments = QStringLiteral("payments");
const QString kCustomers = QStringLiteral("customers");

const QString kMemberCard = QStringLiteral("会员卡");

QString today()
{
    return SlotRules::dateText(Clock::now().date());
}

// Whole or nothing, so that a reply with a project that cannot be chosen
// leaves the tabs as they were.
std::optional<QList<ProjectRecord>> projectsOf(const Json &list)
{
    QList<ProjectRecord> projects;
    for (const Json &element : list) {
        std::optional<ProjectRecord> project = ProjectRecord::fromJson(element);
        if (!project)
            return std::nullopt;
        projects.append(std::move(*project));
    }
    return projects;
}

QList<BookingOption> timeOptions(const QStringList &times)
{
    QList<BookingOption> options;
    for (const QString &time : times)
        options.append(BookingOption {time, time});
    return options;
}

QStringList columnStarts(const QList<TimeSlot> &slots)
{
    QStringList starts;
    for (const TimeSlot &slot : slots)
        starts.append(slot.time);
    return starts;
}

} // namespace

BookingController::BookingController()
{
    resetState();
}

void BookingController::onInit()
{
    Controller::onInit();
    initialController();
    // What settings change reaches the grid while booking is part of the shell.
    connect(&VenueCatalogue::instance(), &VenueCatalogue::changed, this, [this](const VenueChange &change) {
        if (!isSectionShown())
            return;
        if (change.kind == VenueChange::Kind::ProjectAdded)
            loadProjectList();
        else if (change.kind == VenueChange::Kind::PricingEdited)
            loadData();
    });
}

void BookingController::initialController()
{
    const auto link = [this](ScrollOffset &from, ScrollOffset &to) {
        connect(&from, &ScrollOffset::moved, this, [&to](int offset) { to.jumpTo(offset); });
    };
    link(headerScroll, gridHorizontalScroll);
    link(gridHorizontalScroll, headerScroll);
    link(groundColumnScroll, gridVerticalScroll);
    link(gridVerticalScroll, groundColumnScroll);
}

void BookingController::resetState()
{
    m_currentProjectId.clear();
    m_projectList.clear();
    m_priceTemplates.clear();
    m_slotDuration = 0;
    m_minBookingCount = 0;
    m_timeSlots.clear();

    m_selectedDate = today();
    m_weekDays.clear();
    m_groundList.clear();
    m_groundsLoaded = false;
    m_occupyList.clear();
    m_orderList.clear();
    m_dayLoaded = false;
    m_grid = BookingGrid();

    m_selectedSlots.clear();
    m_orderCard = OrderCard {};

    m_operateButtons.clear();
    for (const char *title : {"预约", "取消", "付款", "锁场", "解锁", "加时", "固付", "固订"})
        m_operateButtons.append(OperateButtonModel(QString::fromUtf8(title)));
    m_drawerOpen = false;
    m_drawerIndex = 0;
    m_previousDrawerIndex = 0;
    for (ScrollOffset *scroll :
        {&projectTabScroll, &headerScroll, &gridHorizontalScroll, &groundColumnScroll, &gridVerticalScroll})
        scroll->jumpTo(0);

    m_customerTypeLabel = QStringLiteral("会员");
    for (TextController *input : {&nameInput, &mobileInput, &priceInput, &remarkInput, &memberSearchInput,
             &checkoutPriceInput, &checkoutRemarkInput})
        input->clear();
    m_paymentOptions.clear();
    m_paymentLabel.clear();
    m_selectedPayId.clear();
    m_priceUnit.clear();
    m_customerList.clear();
    selectedCustomer = CustomerModel();
    m_selectedCustomerId.clear();
    m_cardOptions.clear();
    m_cardOptionsCustomerId.clear();
    clearChosenCard();
    m_weekdayOptions.clear();
    for (int i = 0; i < 7; ++i)
        m_weekdayOptions.append(WeekdayOption {weekStringList.at(i), QString::number(i + 1), false});
    m_batchStartDate.clear();
    m_batchEndDate.clear();
    m_batchGroundOptions.clear();
    m_batchGroundName.clear();
    m_batchGroundId.clear();
    m_batchStartOptions.clear();
    m_batchEndOptions.clear();
    m_batchStartTime.clear();
    m_batchEndTime.clear();
    m_extendCountLabel.clear();
    m_extendCount = 0;
    m_extendSlots.clear();
}

void BookingController::clearAccountState()
{
    resetState();
    Q_EMIT projectsChanged();
    Q_EMIT timeSlotsChanged();
    Q_EMIT selectedDateChanged();
    Q_EMIT weekDaysChanged();
    Q_EMIT groundsChanged();
    Q_EMIT dayBookingsChanged();
    Q_EMIT selectionChanged({});
    Q_EMIT orderCardChanged();
    Q_EMIT drawerChanged();
    Q_EMIT formChanged();
    Q_EMIT customersChanged();
    Q_EMIT changed();
}

void BookingController::tell(void (BookingController::*signal)())
{
    Q_EMIT(this->*signal)();
    Q_EMIT changed();
}

// ---- Loads

void BookingController::loadData()
{
    // The projects' answer asks for the grounds and then the day, of the
    // project current by then: each once per load, and none while no
    // project is current.
    loadProjectList();
    buildWeekStrip();
    getPaymentPatternListData();
    getCustomerListData();
}

const ProjectRecord *BookingController::currentProject() const
{
    for (const ProjectRecord &project : m_projectList) {
        if (project.id == m_currentProjectId)
            return &project;
    }
    return nullptr;
}

void BookingController::loadProjectList()
{
    NetworkTool::instance().get(
        QStringLiteral("/setting/get_project"), this, latest(kProjects, [this](std::optional<BaseEntity> reply) {
            applyProjects(reply);
            // Then the grid of the project current now, also when the
            // projects could not be read.
            loadGroundList();
        }));
}

void BookingController::applyProjects(const std::optional<BaseEntity> &reply)
{
    const Json *list = successList(reply);
    if (!list)
        return;
    std::optional<QList<ProjectRecord>> projects = projectsOf(*list);
    if (!projects)
        return;
    m_projectList = std::move(*projects);
    if (!m_projectList.isEmpty()) {
        if (m_currentProjectId.isEmpty())
            setCurrentProjectId(m_projectList.first().id);
        // A project gone from the list keeps its id and its values.
        if (const ProjectRecord *current = currentProject()) {
            m_slotDuration = current->duration;
            m_minBookingCount = current->minNum;
            m_priceTemplates = current->templates;
            m_grid.setPrices(m_priceTemplates, m_slotDuration);
        }
    }
    tell(&BookingController::projectsChanged);
    // The columns are the current project's hours, whichever project
    // of the list that is.
    if (m_timeSlots.isEmpty()) {
        if (const ProjectRecord *current = currentProject())
            setTimeSlots(SlotRules::buildTimeSlots(current->startTime, current->endTime, current->duration));
    }
}

void BookingController::buildWeekStrip()
{
    m_weekDays = SlotRules::weekOf(SlotRules::readDate(m_selectedDate));
    tell(&BookingController::weekDaysChanged);
}

void BookingController::getCalendar()
{
    buildWeekStrip();
    loadGroundList();
}

void BookingController::getNextWeek()
{
    const QDate last
        = m_weekDays.isEmpty() ? SlotRules::readDate(m_selectedDate) : SlotRules::readDate(m_weekDays.last().date);
    m_weekDays = SlotRules::weekOf(m_weekDays.isEmpty() ? last : last.addDays(1));
    tell(&BookingController::weekDaysChanged);
}

void BookingController::getLastWeek()
{
    const QDate first
        = m_weekDays.isEmpty() ? SlotRules::readDate(m_selectedDate) : SlotRules::readDate(m_weekDays.first().date);
    m_weekDays = SlotRules::weekOf(m_weekDays.isEmpty() ? first : first.addDays(-1));
    tell(&BookingController::weekDaysChanged);
}

void BookingController::loadGroundList()
{
    // Before the projects have come there is no project to ask for; their
    // answer asks for the grounds (and so the day) itself.
    if (m_currentProjectId.isEmpty())
        return;
    const FormData query {
        {QStringLiteral("projectid"), m_currentProjectId},
        {QStringLiteral("search"), ""},
    };
    NetworkTool::instance().get(QStringLiteral("/setting/get_venue_list"), query, this,
        latest(kGrounds, [this](std::optional<BaseEntity> reply) {
            if (!reply)
                return;
            if (const Json *list = successList(reply)) {
                // The grid shows the grounds the project's pricing lists.
                const QSet<QString> priced = PriceRules::pricedGroundIds(m_priceTemplates);
                QList<GroundRow> grounds;
                for (const Json &element : *list) {
                    std::optional<GroundRow> ground = GroundRow::fromJson(element);
                    if (ground && priced.contains(ground->id))
                        grounds.append(std::move(*ground));
                }
                m_groundsLoaded = true;
                setGroundList(grounds);
                m_batchGroundOptions.clear();
                bool chosenStays = false;
                for (const GroundRow &ground : m_groundList) {
                    m_batchGroundOptions.append(BookingOption {ground.groundName, ground.id});
                    chosenStays = chosenStays || ground.id == m_batchGroundId;
                }
                // Another project's ground cannot be booked with this one.
                if (!chosenStays) {
                    m_batchGroundName.clear();
                    m_batchGroundId.clear();
                }
                tell(&BookingController::formChanged);
            }
            // After any answer, also a refusal.
            getGroundOrderInfo();
        }));
}

void BookingController::getGroundOrderInfo()
{
    if (m_currentProjectId.isEmpty())
        return;
    const FormData query {
        {QStringLiteral("date"), m_selectedDate},
        {QStringLiteral("projectId"), m_currentProjectId},
    };
    NetworkTool::instance().get(QStringLiteral("/booking/get_booking_info"), query, this,
        latest(
            kBookingInfo, [this, date = m_selectedDate, project = m_currentProjectId](std::optional<BaseEntity> reply) {
                // Moving to another day or project drops the answers on their
                // way (forgetShownDay); this holds even if one slipped by.
                if (date != m_selectedDate || project != m_currentProjectId)
                    return;
                const Json *info = successObject(reply);
                if (!info)
                    return;
                std::optional<DayBookings> day = DayBookings::fromJson(*info);
                if (!day)
                    return;
                m_occupyList = std::move(day->occupys);
                m_orderList = std::move(day->orders);
                m_dayLoaded = true;
                m_grid.setBookings(m_occupyList, m_orderList);
                tell(&BookingController::dayBookingsChanged);
                refreshWholeGroundLocks();
                tell(&BookingController::groundsChanged);
            }));
}

void BookingController::getPaymentPatternListData()
{
    const FormData query {{QStringLiteral("availableOnly"), "1"}};
    NetworkTool::instance().get(QStringLiteral("/setting/get_payment_pattern"), query, this,
        latest(kPayments, [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            QList<PaymentOption> options {PaymentOption {kMemberCard, QString(), true}};
            for (const JsonView entry : static_cast<const JsonView &>(*list)) {
                if (entry.isObject())
                    options.append(
                        PaymentOption {JsonUtils::field(entry, "typeName"), JsonUtils::field(entry, "id"), false});
            }
            m_paymentOptions = options;
            tell(&BookingController::formChanged);
        }));
}

void BookingController::getCustomerListData()
{
    const FormData query {
        {QStringLiteral("statusId"), "1"},
        {QStringLiteral("gender"), ""},
        {QStringLiteral("searchType"), "5"},
        {QStringLiteral("searchWords"), memberSearchInput.text()},
        {QStringLiteral("page"), 0},
        {QStringLiteral("pageSize"), 99999},
    };
    NetworkTool::instance().get(QStringLiteral("/member/get_customer_list"), query, this,
        latest(kCustomers, [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            QList<CustomerModel> customers = listFromJson<CustomerModel>(*list);
            if (!selectedCustomer.id.isEmpty()) {
                for (CustomerModel &customer : customers)
                    customer.selected = customer.id == selectedCustomer.id;
            }
            m_customerList = customers;
            tell(&BookingController::customersChanged);
        }));
}

// ---- What the loads change

void BookingController::setCurrentProjectId(const QString &id)
{
    if (id == m_currentProjectId)
        return;
    m_currentProjectId = id;
    forgetShownDay(true);
}

void BookingController::setSelectedDate(const QString &date)
{
    if (date == m_selectedDate)
        return;
    m_selectedDate = date;
    forgetShownDay(false);
    tell(&BookingController::selectedDateChanged);
}

void BookingController::forgetShownDay(bool grounds)
{
    replies().drop(kBookingInfo);
    m_occupyList.clear();
    m_orderList.clear();
    m_dayLoaded = false;
    m_grid.setBookings(m_occupyList, m_orderList);
    if (grounds) {
        replies().drop(kGrounds);
        m_groundsLoaded = false;
        setGroundList({});
    } else {
        refreshWholeGroundLocks();
        tell(&BookingController::groundsChanged);
    }
    tell(&BookingController::dayBookingsChanged);
}

void BookingController::setTimeSlots(const QList<TimeSlot> &slots)
{
    m_timeSlots = slots;
    // The fixed-booking forms offer the times of the project shown; a time
    // chosen among another project's columns is none of these.
    const QStringList starts = columnStarts(m_timeSlots);
    m_batchStartOptions = timeOptions(starts);
    if (!starts.contains(m_batchStartTime))
        m_batchStartTime.clear();
    refreshBatchEndOptions();
    m_grid.setLayout(m_groundList, m_timeSlots);
    refreshWholeGroundLocks();
    tell(&BookingController::timeSlotsChanged);
    tell(&BookingController::formChanged);
}

void BookingController::setGroundList(const QList<GroundRow> &grounds)
{
    m_groundList = grounds;
    m_grid.setLayout(m_groundList, m_timeSlots);
    refreshWholeGroundLocks();
    tell(&BookingController::groundsChanged);
}

void BookingController::refreshWholeGroundLocks()
{
    for (int row = 0; row < m_groundList.size(); ++row)
        m_groundList[row].allLocked = m_grid.isWhollyLocked(row);
}

// ---- Project tabs and the date row

void BookingController::selectProject(int index)
{
    if (index < 0 || index >= m_projectList.size())
        return;
    const ProjectRecord project = m_projectList.at(index);
    // A project without pricing keeps the slot length shown before.
    if (!project.templates.isEmpty())
        m_slotDuration = project.duration;
    m_priceTemplates = project.templates;
    m_minBookingCount = project.minNum;
    setCurrentProjectId(project.id);
    m_grid.setPrices(m_priceTemplates, m_slotDuration);
    setSelectedSlots({});
    tell(&BookingController::projectsChanged);
    loadGroundList();
    setTimeSlots(SlotRules::buildTimeSlots(project.startTime, project.endTime, project.duration));
}

void BookingController::selectDay(const QString &date)
{
    setSelectedDate(date);
    setSelectedSlots({});
    loadGroundList();
}

void BookingController::showToday()
{
    setSelectedDate(today());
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
    return CellMoment::at(m_selectedDate, Clock::now());
}

CellInfo BookingController::cell(int row, int column, const CellMoment &moment) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) {
        CellInfo outside;
        outside.tappable = false;
        return outside;
    }
    CellInfo info = m_grid.cell(row, column, moment);
    info.tappable = info.tappable && m_dayLoaded;
    return info;
}

std::optional<CellInfo> BookingController::cellAt(
    const QString &groundId, const QString &time, const CellMoment &moment) const
{
    const int row = m_grid.rowOf(groundId);
    const int column = m_grid.columnOf(time);
    if (row < 0 || column < 0)
        return std::nullopt;
    return cell(row, column, moment);
}

std::optional<OrderRecord> BookingController::coveringOrder(int row, int column) const
{
    const int order = m_grid.coveringOrder(row, column);
    if (order < 0)
        return std::nullopt;
    return m_grid.orders().at(order);
}

QString BookingController::getSelItemString(const QString &groundId, const QString &time) const
{
    return PriceRules::slotPrice(m_priceTemplates, groundId, getTimeSecs(time), m_slotDuration);
}

void BookingController::tapCell(int row, int column)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    const CellInfo info = cell(row, column, cellMoment());
    if (!info.tappable)
        return;
    SelectionClick click;
    click.date = m_selectedDate;
    click.time = m_timeSlots.at(column).time;
    click.groundId = m_groundList.at(row).id;
    click.groundName = m_groundList.at(row).groundName;
    click.price = info.price;
    if (info.shown == CellStatus::Free) {
        click.kind = SlotKind::Free;
    } else if (info.shown == CellStatus::Locked) {
        click.kind = SlotKind::Locked;
    } else {
        click.kind = SlotKind::Booked;
        click.order = coveringOrder(row, column);
    }
    const SelectionOutcome outcome
        = SelectionRules::checkAddSelGrounds(m_selectedSlots, click, m_slotDuration, m_orderList, m_timeSlots);
    if (!outcome.warning.isEmpty())
        Feedback::warning(outcome.warning);
    if (outcome.card) {
        m_orderCard = *outcome.card;
        tell(&BookingController::orderCardChanged);
    }
    if (outcome.selection)
        setSelectedSlots(*outcome.selection);
}

void BookingController::setSelectedSlots(const QList<SelectionItem> &items)
{
    // The card names the selected order: with nothing selected it would name
    // one that no operation acts on any more.
    if (items.isEmpty() && m_orderCard.visible) {
        m_orderCard.visible = false;
        tell(&BookingController::orderCardChanged);
    }
    if (items.isEmpty() && m_selectedSlots.isEmpty())
        return;
    m_selectedSlots = items;
    const QList<GridCell> touched = m_grid.setSelection(m_selectedSlots);
    Q_EMIT selectionChanged(touched);
    Q_EMIT changed();
}

QString BookingController::calculatePrice() const
{
    return SelectionRules::calculatePrice(m_selectedSlots);
}

// ---- Page frame

void BookingController::setOperateButtonTap(int index, std::function<void()> onTap)
{
    if (index >= 0 && index < m_operateButtons.size())
        m_operateButtons[index].onTap = std::move(onTap);
}

void BookingController::setDrawerOpen(bool open)
{
    if (open == m_drawerOpen)
        return;
    m_drawerOpen = open;
    tell(&BookingController::drawerChanged);
}

void BookingController::setDrawerIndex(int index)
{
    if (index == m_drawerIndex)
        return;
    m_drawerIndex = index;
    tell(&BookingController::drawerChanged);
}

void BookingController::setPreviousDrawerIndex(int index)
{
    m_previousDrawerIndex = index;
}

// ---- What the operation buttons do

bool BookingController::checkButtonAvailable(const QString &title) const
{
    return OperateRules::checkButtonAvailable(title, m_selectedSlots);
}

std::optional<QString> BookingController::getSelectGrounds() const
{
    return OperateRules::getSelectGrounds(m_selectedSlots, m_slotDuration);
}

std::optional<QString> BookingController::cancelPrompt() const
{
    return OperateRules::cancelPrompt(m_selectedSlots, m_slotDuration);
}

void BookingController::resetFormCustomer()
{
    selectedCustomer = CustomerModel();
    m_selectedCustomerId.clear();
    clearChosenCard();
    m_cardOptions.clear();
    m_cardOptionsCustomerId.clear();
    getPaymentPatternListData();
    nameInput.clear();
    mobileInput.clear();
    priceInput.clear();
    remarkInput.clear();
    m_priceUnit = RecordRules::kYuan;
    m_paymentLabel.clear();
    // The payment chosen in an earlier form would otherwise travel with a
    // booking for which nobody chose one.
    m_selectedPayId.clear();
}

bool BookingController::openBookingForm()
{
    m_previousDrawerIndex = 1;
    if (m_selectedSlots.size() < m_minBookingCount) {
        Feedback::warning(QStringLiteral("该项目最低起订场数为%1场").arg(m_minBookingCount));
        return false;
    }
    resetFormCustomer();
    m_customerTypeLabel = QStringLiteral("会员");
    tell(&BookingController::formChanged);
    m_drawerIndex = 1;
    m_drawerOpen = true;
    tell(&BookingController::drawerChanged);
    return true;
}

void BookingController::openFixedBookingForm(int drawer)
{
    if (drawer != 7 && drawer != 8)
        return;
    resetFormCustomer();
    m_batchStartDate.clear();
    m_batchEndDate.clear();
    m_batchGroundName.clear();
    m_batchStartTime.clear();
    m_batchEndTime.clear();
    refreshBatchEndOptions();
    for (WeekdayOption &day : m_weekdayOptions)
        day.checked = false;
    tell(&BookingController::formChanged);
    m_previousDrawerIndex = drawer;
    m_drawerIndex = drawer;
    m_drawerOpen = true;
    tell(&BookingController::drawerChanged);
}

void BookingController::clearExtendCount()
{
    m_extendCountLabel.clear();
    m_extendCount = 0;
    tell(&BookingController::formChanged);
}

// ---- Form choices

void BookingController::clearChosenCard()
{
    m_cardLabel.clear();
    m_cardBalanceText.clear();
    m_cardValidDate.clear();
    m_selectedCardId.clear();
    m_selectedCardTypeId.clear();
}

void BookingController::choosePaymentOption(int index)
{
    if (index < 0 || index >= m_paymentOptions.size())
        return;
    const PaymentOption option = m_paymentOptions.at(index);
    m_paymentLabel = option.label;
    if (option.memberCard) {
        m_selectedPayId.clear();
        if (!option.keepsUnit)
            m_priceUnit.clear();
    } else {
        m_selectedPayId = option.id;
        m_priceUnit = RecordRules::kYuan;
        clearChosenCard();
    }
    tell(&BookingController::formChanged);
}

void BookingController::chooseBatchGround(int index)
{
    if (index < 0 || index >= m_batchGroundOptions.size())
        return;
    m_batchGroundName = m_batchGroundOptions.at(index).label;
    m_batchGroundId = m_batchGroundOptions.at(index).id;
    tell(&BookingController::formChanged);
}

void BookingController::chooseBatchStartTime(int index)
{
    if (index < 0 || index >= m_batchStartOptions.size())
        return;
    m_batchStartTime = m_batchStartOptions.at(index).label;
    refreshBatchEndOptions();
    tell(&BookingController::formChanged);
}

void BookingController::refreshBatchEndOptions()
{
    const QStringList ends = BookingForms::fixedBookingEndTimes(m_timeSlots, m_slotDuration, m_batchStartTime);
    m_batchEndOptions = timeOptions(ends);
    // An end no longer after the start (or of another project) is unchosen.
    if (!ends.contains(m_batchEndTime))
        m_batchEndTime.clear();
}

void BookingController::chooseBatchEndTime(int index)
{
    if (index < 0 || index >= m_batchEndOptions.size())
        return;
    m_batchEndTime = m_batchEndOptions.at(index).label;
    tell(&BookingController::formChanged);
}
