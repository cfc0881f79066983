/*
 * Builds a left-aligned row of clickable tabs, each a centred title over a 3 px underline slot
 * that holds a TitleSlider. Tabs are only ever added, never removed. setTitles adds tabs until
 * there is one per title, then sets each tab's title and slider width and hides the surplus tabs.
 * refresh colours each title from ChoiceRow's current index and shows only the current tab's
 * slider.
 */
#include "widget/my_tab.h"

#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_data.h"
#include "widget/clippers.h"
#include "widget/gesture_tool.h"
#include "widget/kit_accessible.h"
#include "widget/kit_painting.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QColor kChosen = KitTheme::tabBlue;
const QColor kOther = KitTheme::frame;

QFont tabFont()
{
    QFont font = TextStyles::title.font();
    // The 1 px letter spacing is used both in the label font and in the width measurement, so the
    // underline matches the title.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    return font;
}

} // namespace

TitleSlider::TitleSlider(int width, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("titleSlider"));
    setFixedSize(width, 3);
}

void TitleSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Fills the shape that SliderClipper gives for this size with the chosen colour.
    painter.fillPath(SliderClipper().getClip(size()), kChosen);
}

TabSeparator::TabSeparator(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tabSeparator"));
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TabSeparator::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), KitTheme::divider);
}

MyTab::MyTab(Params params, QWidget *parent) : ChoiceRow(std::move(params), parent)
{
    setObjectName(QStringLiteral("myTab"));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(20, 0, 20, 0);
    m_row->setSpacing(40);
    // The trailing stretch pushes the tabs left; addTab inserts each tab before it.
    m_row->addStretch(1);
    setTitles(m_params.titles);
}

void MyTab::addTab()
{
    const int i = int(m_tabs.size());
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("tab%1").arg(i));
    auto *column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addStretch(1);
    auto *title = new QLabel;
    title->setObjectName(QStringLiteral("tabTitle"));
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(tabFont());
    column->addWidget(title, 0, Qt::AlignHCenter);
    // The underline slot keeps its 3 px whether a slider is in it or not.
    auto *underline = new QWidget;
    underline->setFixedHeight(3);
    underline->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *underlineLayout = new QHBoxLayout(underline);
    underlineLayout->setContentsMargins(0, 0, 0, 0);
    // The slider starts 0 px wide; setTitles gives it the width of its title.
    underlineLayout->addWidget(new TitleSlider(0), 0, Qt::AlignHCenter);
    column->addWidget(underline);
    column->addStretch(1);
    // The index is captured when the tab is made, and it stays right because tabs are never
    // removed or reordered.
    GestureTool::wrap(tab, [this, i] { tap(i); });
    KitAccessible::describe(tab, QAccessible::PageTab, [this, i] { return m_current == i; });
    // Before the stretch that keeps the tabs to the left.
    m_row->insertWidget(i, tab);
    m_tabs.append(tab);
    m_titles.append(title);
    m_underlines.append(underline);
}

void MyTab::setTitles(const QStringList &titles)
{
    m_params.titles = titles;
    // For example, three tabs and five titles add tabs 3 and 4, while five tabs and three titles
    // add none.
    while (m_tabs.size() < titles.size())
        addTab();
    for (int i = 0; i < m_tabs.size(); ++i) {
        // A tab put away keeps no title of the list before.
        const bool used = i < titles.size();
        const QString title = used ? titles.at(i) : QString();
        m_titles[i]->setText(title);
        if (auto *slider = m_underlines[i]->findChild<TitleSlider *>())
            slider->setFixedWidth(titleWidth(title));
        // Visibility is changed only when it differs from whether the tab is in use.
        if (m_tabs[i]->isHidden() == used)
            m_tabs[i]->setVisible(used);
    }
    refresh();
}

int MyTab::titleWidth(const QString &title)
{
    if (title.isEmpty())
        return 0;
    return QFontMetrics(tabFont()).horizontalAdvance(title);
}

TitleSlider *MyTab::slider(int index) const
{
    QWidget *underline = m_underlines.value(index);
    if (!underline)
        return nullptr;
    auto *slider = underline->findChild<TitleSlider *>();
    // Null for any tab that is not current, since refresh hides every slider except the current
    // one.
    return slider && slider->isVisibleTo(underline) ? slider : nullptr;
}

void MyTab::refresh()
{
    for (int i = 0; i < m_titles.size(); ++i) {
        QPalette palette = m_titles[i]->palette();
        // The title colour is set through the palette's WindowText role, which QLabel uses for its
        // text.
        palette.setColor(QPalette::WindowText, i == m_current ? kChosen : kOther);
        m_titles[i]->setPalette(palette);
        if (auto *slider = m_underlines[i]->findChild<TitleSlider *>())
            slider->setVisible(i == m_current);
    }
}
