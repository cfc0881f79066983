#pragma once

class MemberController;
class QWidget;

// The card-type forms of drawers 5 ("新增卡种") and 6 ("编辑卡种"). Both show
// the controller's one set of inputs and its kind; they differ in their
// limits, and in the edit form the kind cannot be changed. 初始数量 and 单价
// are hidden while the kind is a stored-value card. Object names
// "addCardTypeForm" and "editCardTypeForm"; the fields "cardTypeName",
// "initialQuantity", "unitPrice", "cardTypePrice", "validityDays",
// "cardTypeSort", "cardTypeDesc" and the kind's radio group "cardTypeKind".
QWidget *addCardTypeView(MemberController *controller);
QWidget *editCardTypeView(MemberController *controller);
