#pragma once

class BookingController;
class QWidget;

// The member picker of drawer 9 ("选择会员"): a search over the
// organisation's active members and one row per member with its radio
// mark; the rows follow the controller's list. Object names
// "selectMemberView", the search field "memberSearch", each row
// "memberRow<index>" with its radio "memberRadio<index>".
QWidget *selectMemberView(BookingController *controller);
