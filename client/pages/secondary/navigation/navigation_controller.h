#pragma once

#include "model/card_type_model.h"
#include "model/payment_pattern_model.h"
#include "session/controller_registry.h"
#include "session/shell_links.h"

#include <QList>
#include <QString>

#include <optional>

// The shell's state: the app bar's values, the selected section and the
// modules the signed-in role shows. Its two caches, which forms all over the
// client offer (enabled card types, available payment methods), are the venue
// catalogue's lists: the shell loads them and follows them. It is the run's
// ShellLinks, through which sections ask for another section or for the app
// bar to show a new name.
class NavigationController : public Controller, public ShellLinks {
    Q_OBJECT
public:
    NavigationController();
    ~NavigationController() override;

    const QString &orgName() const { return m_state.orgName; }
    void setOrgName(const QString &name);
    int selectedIndex() const { return m_state.selectedIndex; }
    void setSelectedIndex(int index);
    const QString &userName() const { return m_state.userName; }
    void setUserName(const QString &name);
    const QString &userIcon() const { return m_state.userIcon; }
    void setUserIcon(const QString &icon);

    const QList<CardTypeModel> &cardTypeList() const;
    const QList<PaymentPatternModel> &paymentTypeList() const;

    // Module numbers of the sections shown, in pane order.
    const QList<int> &moduleList() const { return m_state.moduleList; }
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
    void selectModule(int module) override;
    // The same, and that page's tab (and settings' venue segment) shown.
    void openSection(int module, std::optional<int> tab, std::optional<int> segment) override;
    void showOwnName(const QString &name) override { setUserName(name); }
    void showOwnAvatar(const QString &icon) override { setUserIcon(icon); }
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

private:
    void loadSections();

    // Everything the shell holds of the account signed in.
    struct State {
        QString orgName;
        int selectedIndex = 0;
        QString userName = QStringLiteral("--");
        QString userIcon;
        QList<int> moduleList;
        // The section list was built for the user signed in now (false until
        // the shell first builds it, and again after a sign-out).
        bool sectionsCurrent = false;
        bool sectionLoadPending = false;
    };
    State m_state;
};
