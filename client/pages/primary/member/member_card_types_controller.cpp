// The card types tab of MemberController: the list with its switches, and
// the form that drawers 5 and 6 share.

#include "pages/primary/member/member_controller.h"

#include "common/feedback.h"
#include "session/venue_catalogue.h"

void MemberController::chooseCardKind(const QString &label)
{
    chooseFilter(m_cardTypes, &CardTypeListFilter::kind, cardKindChoices(), label,
        &MemberController::cardTypeFilterLabelsChanged);
}

void MemberController::chooseCardTypeStatus(const QString &label)
{
    chooseFilter(m_cardTypes, &CardTypeListFilter::status, cardTypeStatusChoices(), label,
        &MemberController::cardTypeFilterLabelsChanged);
}

void MemberController::changeCardTypeStatus(const CardTypeModel &row)
{
    const QString id = row.id;
    const QString status = toggledCardTypeStatus(row.status);
    const FormData body {{QStringLiteral("cardTypeId"), id}, {QStringLiteral("status"), status}};
    // One change of a card type at a time: a second flip before the answer
    // would ask for the same status again.
    sendCommand(QStringLiteral("cardTypeStatus/") + id, QStringLiteral("/member/edit_card_type_status"), body, {},
        [this, id, status] {
            // The status asked for, not a flip of what the row shows now: a
            // reload answered meanwhile may show it already.
            QList<CardTypeModel> &rows = m_cardTypes.editableRows();
            for (qsizetype i = 0; i < rows.size(); ++i) {
                if (rows.at(i).id == id) {
                    rows[i].status = status;
                    Q_EMIT cardTypeRowChanged(int(i));
                }
            }
        });
}

// --- The card-type form.

void MemberController::setCardTypeKind(int kind)
{
    if (change(m_state.cardTypeForm.kind, kind))
        Q_EMIT cardTypeKindChanged(kind);
}

void MemberController::setEditCardType(const QString &id, const QString &status)
{
    m_state.cardTypeForm.editId = id;
    m_state.cardTypeForm.editStatus = status;
}

void MemberController::priceFactorChanged(const QString &changed, const QString &other)
{
    if (const std::optional<QString> price = listenedPrice(changed, other))
        priceInput.setText(*price);
}

CardTypeForm MemberController::cardTypeForm() const
{
    CardTypeForm form;
    form.kind = m_state.cardTypeForm.kind;
    form.name = cardTypeNameInput.text();
    form.quantity = initialQuantityInput.text();
    form.unitPrice = unitPriceInput.text();
    form.price = priceInput.text();
    form.validityDays = validityDaysInput.text();
    form.sort = sortInput.text();
    form.description = cardTypeDescInput.text();
    return form;
}

void MemberController::openCardTypeEdit(const CardTypeModel &row)
{
    // In this order: the quantity and the unit price set off the price
    // listeners, and the stored value, set last, is what the form shows.
    cardTypeNameInput.setText(row.cardTypeName.value_or(QString()));
    setCardTypeKind(row.type.toInt());
    initialQuantityInput.setText(row.initialQuantity);
    unitPriceInput.setText(row.price);
    priceInput.setText(row.value);
    validityDaysInput.setText(row.validityDate);
    sortInput.setText(row.sort);
    cardTypeDescInput.setText(row.desc);
    setEditCardType(row.id, row.status);
    openDrawer(EditCardTypeDrawer);
}

void MemberController::clearCardTypeInput()
{
    cardTypeNameInput.clear();
    initialQuantityInput.clear();
    unitPriceInput.clear();
    priceInput.clear();
    validityDaysInput.clear();
    sortInput.clear();
    cardTypeDescInput.clear();
    setCardTypeKind(1);
}

void MemberController::cancelCardTypeForm()
{
    clearCardTypeInput();
    setDrawerOpen(false);
}

void MemberController::refreshShellCardTypes()
{
    // Every card-type select offers the catalogue's enabled card types.
    VenueCatalogue::instance().changedBy(VenueChange::of(VenueChange::Kind::CardTypesEdited));
}

std::optional<CardTypeForm> MemberController::sendableCardTypeForm()
{
    const CardTypeForm form = cardTypeForm();
    if (const std::optional<QString> warning = cardTypeFormWarning(form)) {
        Feedback::warning(*warning);
        return std::nullopt;
    }
    // Read now, not once per run: another organisation may have signed in since.
    refreshOrgId();
    return form;
}

void MemberController::addNewCardType()
{
    const std::optional<CardTypeForm> form = sendableCardTypeForm();
    if (!form)
        return;
    // The drawer closes with its form emptied; the list is asked again
    // before the shell's cache.
    const CommandDialog drawer([this] {
        setDrawerOpen(false);
        clearCardTypeInput();
    });
    sendCommand(QStringLiteral("createCardType"), QStringLiteral("/member/create_card_type"),
        createCardTypeBody(m_state.orgId, *form), drawer, [this] {
            getCardTypeListData();
            refreshShellCardTypes();
        });
}

void MemberController::editCardTypeBtnDidClick()
{
    const std::optional<CardTypeForm> form = sendableCardTypeForm();
    if (!form)
        return;
    // The form keeps what was saved; the shell's cache is asked again
    // before the list.
    const CardTypeFormState &edited = m_state.cardTypeForm;
    sendCommand(QStringLiteral("editCardType"), QStringLiteral("/member/edit_card_type"),
        editCardTypeBody(edited.editId, m_state.orgId, *form, edited.editStatus),
        CommandDialog([this] { setDrawerOpen(false); }), [this] {
            refreshShellCardTypes();
            getCardTypeListData();
        });
}
