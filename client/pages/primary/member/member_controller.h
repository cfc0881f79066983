#pragma once

#include "common/controller_registry.h"
#include "common/json.h"
#include "common/text_controller.h"

#include <QString>

// The members page's state: the customers, member cards and card types tabs
// with their filters and pages.
class MemberController : public Controller {
    Q_OBJECT
public:
    MemberController() = default;

    // Starts the reloads of the three lists without waiting for any.
    void loadData();

    void getCustomerListData();
    void getCardListData();
    void getCardTypeListData();

    int tabIndex() const { return m_tabIndex; }
    void setTabIndex(int index);
    // The stored "org_id" of the account signed in now, read as the page loads.
    const QString &orgId() const { return m_orgId; }

    // Customers tab.
    const Json &customerList() const { return m_customerList; }
    qint64 customerTotal() const { return m_customerTotal; }
    int customerPage() const { return m_customerPage; }
    int customerPageSize() const { return m_customerPageSize; }
    QString customerStatusId;
    QString customerGender;
    QString customerSearchType;
    TextController customerSearchInput;

    // Member cards tab.
    const Json &cardList() const { return m_cardList; }
    qint64 cardTotal() const { return m_cardTotal; }
    int cardPage() const { return m_cardPage; }
    int cardPageSize() const { return m_cardPageSize; }
    QString cardTypeFilterId;
    QString cardStatusId;
    QString cardExpireStart;
    QString cardExpireEnd;
    QString cardSearchType = QStringLiteral("1");
    TextController cardSearchInput;

    // Card types tab.
    const Json &cardTypeRows() const { return m_cardTypeRows; }
    qint64 cardTypeTotal() const { return m_cardTypeTotal; }
    int cardTypePage() const { return m_cardTypePage; }
    int cardTypePageSize() const { return m_cardTypePageSize; }
    QString cardKindFilter;
    QString cardTypeStatusId;
    TextController cardTypeSearchInput;

Q_SIGNALS:
    void changed();

protected:
    void onInit() override;
    void clearAccountState() override;

private:
    int m_tabIndex = 0;
    QString m_orgId;

    Json m_customerList = Json::array();
    qint64 m_customerTotal = 0;
    int m_customerPage = 0;
    int m_customerPageSize = 20;

    Json m_cardList = Json::array();
    qint64 m_cardTotal = 0;
    int m_cardPage = 0;
    int m_cardPageSize = 20;

    Json m_cardTypeRows = Json::array();
    qint64 m_cardTypeTotal = 0;
    int m_cardTypePage = 0;
    int m_cardTypePageSize = 20;
};
