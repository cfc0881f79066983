#pragma once

#include "theme/kit_theme.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>

class QAbstractScrollArea;

// Keeps several scroll bars of one direction at the same position, for
// scrolling views that move together.
class ScrollController : public QObject {
    Q_OBJECT
public:
    explicit ScrollController(Qt::Orientation orientation = Qt::Vertical, QObject *parent = nullptr);

    Qt::Orientation orientation() const { return m_orientation; }
    int position() const { return m_position; }
    void jumpTo(int position);
    void attach(QScrollBar *bar);

private:
    Qt::Orientation m_orientation;
    int m_position = 0;
    QList<QPointer<QScrollBar>> m_bars;
};

// Wraps a scrolling view (a QAbstractScrollArea; any other widget is put in
// a scroll area first) so that it has the program's slim scrollbar: always
// shown, 6 px thick, radius 3, at least 18 px long, no arrows.
class ScrollBarShell : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QWidget *child = nullptr; // taken over by the shell
        QColor color = KitTheme::frame;
        ScrollController *scrollController = nullptr;
    };

    static constexpr int kThickness = 6;
    static constexpr int kMinThumb = 18;

    explicit ScrollBarShell(Params params, QWidget *parent = nullptr);

    QAbstractScrollArea *scrollArea() const { return m_area; }
    static QString scrollBarStyleSheet(const QColor &color);

private:
    QAbstractScrollArea *m_area = nullptr;
};
