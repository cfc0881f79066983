#pragma once

#include <QObject>

// An input that a page controller owns for the signed-in account: the text of
// a box, the page of a page bar. Made with its controller as parent, it goes
// back to how it was made when the account signs out, with the rest of the
// controller's account state (Controller::forgetAccount), so no controller
// keeps a list of its inputs to empty by hand.
class AccountInput : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Back to the value it was made with, telling whoever shows it.
    virtual void resetForNextAccount() = 0;
};
