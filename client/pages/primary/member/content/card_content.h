#pragma once

class MemberController;
class QWidget;

// The body of the member cards tab ("会员卡"). Object name "cardContent".
QWidget *buildCardContent(MemberController *controller);
