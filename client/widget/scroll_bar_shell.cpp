/*
 * Gives scroll areas one slim, styled scroll bar and, through ScrollController, keeps bars of one
 * direction at the same position. The shell uses its child as the scroll area when the child
 * already is one; otherwise it wraps the child in a resizable QScrollArea. It styles both bars and
 * marks each one scrollable or not as its range changes, so the stylesheet can hide the thumb. A
 * controller is attached only after the bars exist.
 */
#include "widget/scroll_bar_shell.h"

#include "theme/theme_data.h"

#include <QAbstractScrollArea>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

ScrollController::ScrollController(Qt::Orientation orientation, QObject *parent)
    : QObject(parent), m_orientation(orientation)
{
}

void ScrollController::jumpTo(int position)
{
    // Stored first, so the valueChanged that each setValue emits finds the value equal to
    // m_position and doesn't start another round.
    m_position = position;
    // QPointer skips bars that were deleted after they were attached.
    for (const QPointer<QScrollBar> &bar : std::as_const(m_bars))
        if (bar && bar->value() != position)
            bar->setValue(position);
}

void ScrollController::attach(QScrollBar *bar)
{
    if (!bar)
        return;
    m_bars.append(bar);
    // A new bar joins at the shared position before it is connected, so this setValue reports
    // nothing back.
    bar->setValue(m_position);
    connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
        // Changes the controller made itself come back equal to m_position and are ignored; only
        // other moves are passed on to the rest of the bars.
        if (value != m_position)
            jumpTo(value);
    });
}

QString ScrollBarShell::scrollBarStyleSheet(const QColor &color)
{
    // With kThickness 6, this gives a 6 px bar with a radius of 3 and a thumb at least kMinThumb
    // (18 px) long.
    return QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: %1px; margin: 0px; border: none; }"
        "QScrollBar:horizontal { background: transparent; height: %1px; margin: 0px; border: none; }"
        "QScrollBar::handle:vertical { background: %2; border-radius: %3px; min-height: %4px; }"
        "QScrollBar::handle:horizontal { background: %2; border-radius: %3px; min-width: %4px; }"
        "QScrollBar::handle:hover { background: %2; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; background: none; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }"
        // Always shown while there is something to scroll; with nothing to
        // scroll the bar keeps its room but draws no thumb over the whole track.
        "QScrollBar[scrollable=\"false\"]::handle { background: transparent; }")
        .arg(kThickness)
        .arg(cssColor(color))
        .arg(kThickness / 2)
        .arg(kMinThumb);
}

ScrollBarShell::ScrollBarShell(Params params, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("scrollBarShell"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // A view that scrolls itself is used as it is; the cast gives null for any other widget and
    // for no child.
    m_area = qobject_cast<QAbstractScrollArea *>(params.child);
    if (!m_area) {
        auto *area = new QScrollArea;
        area->setWidgetResizable(true);
        // A frame around controls, no control itself: Tab goes to what it
        // holds, and the area scrolls to whichever of them has the keyboard.
        area->setFocusPolicy(Qt::NoFocus);
        // With no child, the area stays empty.
        if (params.child)
            area->setWidget(params.child);
        m_area = area;
    }
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setContentsMargins(0, 0, 0, 0);
    const QString css = scrollBarStyleSheet(params.color);
    for (QScrollBar *bar : {m_area->verticalScrollBar(), m_area->horizontalScrollBar()}) {
        bar->setStyleSheet(css);
        const auto follow = [bar](int minimum, int maximum) {
            // A range such as 0 to 0 means there is nothing to scroll.
            const bool scrollable = maximum > minimum;
            // The first call finds the property unset and always writes it; later calls skip when
            // nothing changed, which avoids a restyle on every range change.
            if (bar->property("scrollable").toBool() == scrollable && bar->property("scrollable").isValid())
                return;
            bar->setProperty("scrollable", scrollable);
            // A stylesheet's property selector is only read again when the widget is polished
            // again.
            bar->style()->unpolish(bar);
            bar->style()->polish(bar);
            bar->update();
        };
        follow(bar->minimum(), bar->maximum());
        connect(bar, &QScrollBar::rangeChanged, bar, follow);
    }
    // The vertical bar always keeps its room; the horizontal one is forced on only for a
    // horizontal controller.
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    if (params.scrollController) {
        QScrollBar *bar = params.scrollController->orientation() == Qt::Vertical ? m_area->verticalScrollBar()
                                                                                 : m_area->horizontalScrollBar();
        params.scrollController->attach(bar);
        if (params.scrollController->orientation() == Qt::Horizontal)
            m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    layout->addWidget(m_area);
}
