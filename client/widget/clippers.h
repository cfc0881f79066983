#pragma once

#include <QPainterPath>
#include <QSizeF>

// The frame's 37 x 37 corner piece: the left and top edges joined by a
// curve bowed towards the top-left corner.
class BottomClipper {
public:
    QPainterPath getClip(const QSizeF &size) const;
    bool shouldReclip() const { return false; }
};

// The selected tab's underline: a bar 3 px shorter at each end of its top
// than at its bottom, with slightly curved sides.
class SliderClipper {
public:
    QPainterPath getClip(const QSizeF &size) const;
    bool shouldReclip() const { return false; }
};
