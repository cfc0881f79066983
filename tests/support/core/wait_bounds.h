#pragma once

// How long a test waits for the condition it checks before it gives up.
//
// QTRY_VERIFY and QTRY_COMPARE return as soon as their condition holds; the
// bound only decides when a condition that never comes is a failure. Qt's
// default of five seconds is shorter than a sign-in followed by a section's
// loads takes on a machine whose every core is busy with other work, so each
// test program takes this header first (see tests/CMakeLists.txt) and waits
// up to kWaitBoundMs instead. A test that means a shorter bound says so with
// the _WITH_TIMEOUT forms.

#include <QTest>

inline constexpr int kWaitBoundMs = 30000;

#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, kWaitBoundMs)
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, kWaitBoundMs)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, kWaitBoundMs)
