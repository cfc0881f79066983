#pragma once

#include "model/customer_model.h"

class MemberController;
class QWidget;

// "删除" of a customer row: the confirmation "删除客户", opened over
// `context`'s window; its confirm closes it and deletes the customer.
void openDeleteCustomerDialog(MemberController *controller, const CustomerModel &customer, QWidget *context);
