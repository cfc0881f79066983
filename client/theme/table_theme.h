#pragma once

#include <QColor>

// The colours of the kit's tables of records (RecordTable) that the kit's
// palette does not name; the others come from KitTheme.
namespace TableTheme {

// A row's ground, where it is neither chosen nor under the pointer.
inline const QColor rowBackground {0xFF, 0xFF, 0xFF};
// The booking status "已付款".
inline const QColor paid {0xFF, 0x00, 0x00};
// The cards' "删除" link.
inline const QColor removeLink {0xFD, 0x02, 0x02};
// A switch's track when off, and its knob.
inline const QColor switchOffTrack {0xC9, 0xCE, 0xD8};
inline const QColor switchKnob {0xFF, 0xFF, 0xFF};

} // namespace TableTheme
