#pragma once

#include <QWidget>

class SettingController;

// The setting section's page, built inside the shell's page frame. Its
// constructor registers a SettingController unless one is registered already, and
// keeps the registered one. Object name "settingPage".
class SettingIndexPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingIndexPage(QWidget *parent = nullptr);

    SettingController *controller() const { return m_controller; }

private:
    SettingController *m_controller;
};
