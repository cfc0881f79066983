#pragma once

#include "common/feedback.h"

#include <QString>

#include <initializer_list>

// One check of a form: whether it holds, and the warning shown when it does not.
struct FormCheck {
    bool holds;
    QString warning;
};

// Runs a form's checks in their fixed order; the first that does not hold is
// shown as a warning toast and the answer is false. The conditions are worked
// out up front, so they must be plain reads of the form.
inline bool passesChecks(std::initializer_list<FormCheck> checks)
{
    for (const FormCheck &check : checks) {
        if (!check.holds) {
            Feedback::warning(check.warning);
            return false;
        }
    }
    return true;
}
