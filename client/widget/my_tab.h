#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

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

// The row of big page tabs. It shows the owner's `currentIndex` and follows
// it through setCurrentIndex. A click on a tab, also on the chosen one,
// writes the position (writeCurrentIndex), shows it, then runs `onChange`.
class MyTab : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QStringList titles{};
        int currentIndex = 0;
        std::function<void(int)> onChange{};
        // Stores the clicked position in the owner's value before `onChange` runs.
        std::function<void(int)> writeCurrentIndex{};
    };

    static constexpr int kHeight = 48;

    explicit MyTab(Params params, QWidget *parent = nullptr);

    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    // The click area of tab `index` (object name "tab<index>").
    QWidget *tab(int index) const { return m_tabs.value(index); }
    QLabel *titleLabel(int index) const { return m_titles.value(index); }
    TitleSlider *slider(int index) const;
    // The title's width in the chosen style, which the underline takes.
    static int titleWidth(const QString &title);

private:
    void tap(int index);
    void refresh();

    Params m_params;
    int m_current = 0;
    QList<QWidget *> m_tabs;
    QList<QLabel *> m_titles;
    QList<QWidget *> m_underlines;
};
