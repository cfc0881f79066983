/*
 * Checks whether a card balance fits the holdable range, compared in whole cents, and names the
 * largest such balance with its unit.
 */
#include "card_balance.h"

#include "request_params.h"
#include "service_context.h"

#include <cmath>

namespace booking {

bool isHoldableBalance(double left)
{
    const qint64 cents = std::llround(left * 100);
    return cents >= 0 && cents <= std::llround(RequestParams::kMaxAmount * 100);
}

QString mostHoldable(int kind)
{
    // Kind 2 is the count card, which holds whole numbers, so its top has no decimals.
    return (kind == 2 ? QStringLiteral("99999999") : QStringLiteral("99999999.99")) + unitOfCardKind(kind);
}

} // namespace booking
