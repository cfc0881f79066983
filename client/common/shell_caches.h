#pragma once

#include "model/card_type_model.h"
#include "model/payment_pattern_model.h"

#include <QList>
#include <QObject>

// The two lists that forms all over the client offer: the organisation's
// enabled card types and its available payment methods. The shell's
// controller owns the one instance, loads it and installs it; the control
// kit's option lists read it from here, so the kit needs nothing of the pages.
class ShellCaches : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ShellCaches() override
    {
        if (installed() == this)
            install(nullptr);
    }

    const QList<CardTypeModel> &cardTypeList() const { return m_cardTypeList; }
    void setCardTypeList(const QList<CardTypeModel> &list)
    {
        m_cardTypeList = list;
        Q_EMIT cardTypeListChanged();
    }

    const QList<PaymentPatternModel> &paymentTypeList() const { return m_paymentTypeList; }
    void setPaymentTypeList(const QList<PaymentPatternModel> &list)
    {
        m_paymentTypeList = list;
        Q_EMIT paymentTypeListChanged();
    }

    // The instance the shell installed, or nullptr before there is a shell.
    static ShellCaches *current() { return installed(); }
    static void install(ShellCaches *caches) { installed() = caches; }

Q_SIGNALS:
    void cardTypeListChanged();
    void paymentTypeListChanged();

private:
    static ShellCaches *&installed()
    {
        static ShellCaches *caches = nullptr;
        return caches;
    }

    QList<CardTypeModel> m_cardTypeList;
    QList<PaymentPatternModel> m_paymentTypeList;
};
