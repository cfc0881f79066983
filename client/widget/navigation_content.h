#pragma once

#include "theme/kit_theme.h"

#include <QImage>
#include <QWidget>

// The frame every section page builds itself in: the page content fills an
// area of the page-area colour with a rounded top-left corner (radius 37) set into the
// frame, a 37 x 37 corner piece of the frame colour over that corner,
// and an inner shadow of the frame colour at 30 % (offset 5, 5; blur 6) over the area.
// Object name "navigationContent". A page for the keyboard: a control of it
// that goes passes the focus to its neighbour in the page, else the page
// holds it (KitFocus::Scope::Page).
class NavigationContent : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCornerRadius = 37;
    static inline const QColor kFrameColor = KitTheme::frame;
    static inline const QColor kAreaColor = KitTheme::pageArea;

    // Takes ownership of `content`, which fills the whole area.
    explicit NavigationContent(QWidget *content, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    class Overlay;

    QWidget *m_content;
    Overlay *m_overlay;
};
