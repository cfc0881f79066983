#pragma once

#include "widget/choice_row.h"

#include <QList>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;

// The blue underline of the chosen tab: `width` wide, 3 px high.
class TitleSlider : public QWidget {
    Q_OBJECT
public:
    explicit TitleSlider(int width, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The thin line under a tab row.
class TabSeparator : public QWidget {
    Q_OBJECT
public:
    explicit TabSeparator(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The row of big page tabs (see ChoiceRow for what a click does).
class MyTab : public ChoiceRow {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;

    explicit MyTab(Params params, QWidget *parent = nullptr);

    // Other titles on the tabs there are: a tab keeps its place and widgets
    // (and so the keyboard's focus) under its new title, tabs past the
    // titles hide, and new ones are added after the last.
    void setTitles(const QStringList &titles);

    // The click area of tab `index` (object name "tab<index>").
    QWidget *tab(int index) const { return m_tabs.value(index); }
    QLabel *titleLabel(int index) const { return m_titles.value(index); }
    TitleSlider *slider(int index) const;
    // The title's width in the chosen style, which the underline takes.
    static int titleWidth(const QString &title);

private:
    void addTab();
    void refresh() override;

    QHBoxLayout *m_row;

    QList<QWidget *> m_tabs;
    QList<QLabel *> m_titles;
    QList<QWidget *> m_underlines;
};
