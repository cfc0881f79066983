#pragma once

class MemberController;
class QWidget;

// The body of the customers tab ("客户"). Object name "customerContent".
QWidget *buildCustomerContent(MemberController *controller);
