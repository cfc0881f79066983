#pragma once

#include <QString>

namespace booking {

// What a card holds, of money (a stored-value card), visits or hours, is an
// amount like any other: from 0 to RequestParams::kMaxAmount, whole for a
// count card. Every operation that adds to a card checks the sum it would
// leave, so that no balance ends where a recharge, a balance change or the
// lists could no longer read it.

// Whether a card may hold `left`, compared to the cent.
bool isHoldableBalance(double left);

// The most a card of `kind` holds, with its unit: "99999999.99元",
// "99999999次" or "99999999.99小时".
QString mostHoldable(int kind);

} // namespace booking
