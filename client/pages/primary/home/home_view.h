#pragma once

#include <QWidget>

class HomeController;

// The home dashboard's page, built inside the shell's page frame. It registers
// nothing: the shell registers the HomeController. Object name "homePage".
class HomeIndexPage : public QWidget {
    Q_OBJECT
public:
    explicit HomeIndexPage(QWidget *parent = nullptr);
};
