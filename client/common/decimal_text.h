#pragma once

#include <QString>

// Decimal numbers worked on as the texts they arrive in, so that what a
// person reads is what is shown: a binary double cannot hold 0.07 or 1.005,
// and arithmetic on one shows its error (0.07 * 100 is 7.000000000000001;
// the double nearest to 1.005 lies below it and rounds to 1.00).
namespace DecimalText {

// `decimal` (a number's text, an exponent allowed) with its point moved
// `places` to the right (to the left when negative), written with no leading
// or trailing zeros beyond one each side of the point ("0.07", 2 gives
// "7.0"); empty when `decimal` is no number.
QString shift(const QString &decimal, int places);

// `decimal` rounded half away from nought to exactly `places` decimals
// ("12.345", 2 gives "12.35"; "-0.001" gives "0.00"); empty when `decimal` is
// no number.
QString rounded(const QString &decimal, int places);

} // namespace DecimalText
