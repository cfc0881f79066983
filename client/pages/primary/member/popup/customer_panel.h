#pragma once

class MemberController;
class QWidget;

// The customers tab's side panel, "customerPanel": a title bar over the
// details of the customer opened from the table ("customerDetails") or over
// their edit form ("customerEditForm"); hidden while no customer is open.
QWidget *buildCustomerPanel(MemberController *controller);
