#pragma once

#include <QColor>

// The booking grid's status colours, a cell and its legend entry each. The
// grid also tells a cell's status by comparing its colour with these, so each
// value must stay unique. Header-only and free of widgets, so the booking
// logic (which makes the legend) can name them too.
namespace BookingTheme {

inline const QColor available {0x53, 0x9C, 0xED};
inline const QColor paid {0x1E, 0xBD, 0x73};
inline const QColor unpaid {0x4F, 0x44, 0xFF};
inline const QColor extendTimeUnpaid {0xC0, 0x0F, 0xE4};
inline const QColor longTimePaid {0xFE, 0x93, 0x1F};
inline const QColor longTimeUnpaid {0xFF, 0xC9, 0x72};
inline const QColor overTime {0xCD, 0xDD, 0xEF};
inline const QColor locked {0x08, 0x6B, 0xFF};

} // namespace BookingTheme

// The names the booking code has always used for them.
inline const QColor &kAvailableColor = BookingTheme::available;
inline const QColor &kPaidColor = BookingTheme::paid;
inline const QColor &kUnpaidColor = BookingTheme::unpaid;
inline const QColor &kExtendTimeUnpaidColor = BookingTheme::extendTimeUnpaid;
inline const QColor &kLongTimePaidColor = BookingTheme::longTimePaid;
inline const QColor &kLongTimeUnpaidColor = BookingTheme::longTimeUnpaid;
inline const QColor &kOverTimeColor = BookingTheme::overTime;
inline const QColor &kLockedColor = BookingTheme::locked;
