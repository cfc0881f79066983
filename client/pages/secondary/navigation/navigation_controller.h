#pragma once

#include "common/controller_registry.h"
#include "common/shell_caches.h"

#include <QList>
#include <QString>

// The shell's state: the app bar's values, the selected section, the modules
// the signed-in role shows, and the two caches that forms all over the client
// read (enabled card types, available payment methods), which it installs as
// the ShellCaches of the run.
class NavigationController : public Controller {
    Q_OBJECT
public:
    NavigationController();

    const QString &orgName() const { return m_orgName; }
    void setOrgName(const QString &name);
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    const QString &userName() const { return m_userName; }
    void setUserName(const QString &name);
    const QString &userIcon() const { return m_userIcon; }
    void setUserIcon(const QString &icon);

    const QList<CardTypeModel> &cardTypeList() const { return m_caches.cardTypeList(); }
    const QList<PaymentPatternModel> &paymentTypeList() const { return m_caches.paymentTypeList(); }

    // Module numbers of the sections shown, in pane order.
    const QList<int> &moduleList() const { return m_moduleList; }
    // Called by the shell each time it has built its section list; a full load
    // that was waiting for the list of the user signed in now goes on here.
    void setModuleList(const QList<int> &modules);

    // The full load: the app bar's values from storage, both caches, then every
    // shown section's loadData once the section list of the user signed in now
    // exists. Returns at once.
    void loadData();
    // Starts both cache reloads without waiting.
    void fresh();
    void getAllCardTypeList();
    void getAllPaymentTypeList();

    // Selects the section of `module` when the role shows it; loads nothing.
    void selectModule(int module);
    // A click on the pane item at `position`, also the selected one: selects it
    // and reloads that section.
    void selectSection(int position);
    // "退出登录": stores "login_status" false, selects the first section, has
    // every controller forget the account signed out (the shell's own names
    // and caches too) and goes to "/login". The other stored values stay.
    void signOut();

Q_SIGNALS:
    void orgNameChanged();
    void selectedIndexChanged();
    void userNameChanged();
    void userIconChanged();
    void cardTypeListChanged();
    void paymentTypeListChanged();
    void moduleListChanged();

protected:
    void onInit() override;
    void clearAccountState() override;

private:
    void loadSections();

    QString m_orgName;
    int m_selectedIndex = 0;
    QString m_userName = QStringLiteral("--");
    QString m_userIcon;
    ShellCaches m_caches;
    QList<int> m_moduleList;

    // The section list was built for the user signed in now (false until the
    // shell first builds it, and again after a sign-out).
    bool m_sectionsCurrent = false;
    bool m_sectionLoadPending = false;
};
