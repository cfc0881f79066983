#pragma once

class MemberController;
class QWidget;

// The body of the card-types tab ("卡种"): the filter row (kind, status, the
// name search, "新增卡种"), the table of the page shown and its page bar.
// Object name "cardTypeContent".
QWidget *buildCardTypeContent(MemberController *controller);
