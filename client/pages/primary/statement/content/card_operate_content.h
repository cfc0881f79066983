#pragma once

#include "model/extend_card_model.h"

#include <QWidget>

class MySegment;
class StatementController;
class StatementPanel;

// The body of "卡操作报表": the segment of the five card operations above the
// panel of the chosen one. Only that panel is on screen; the others are
// removed, and a panel is built anew each time its segment is chosen.
// Object name "cardOperateContent"; the segment "cardOperateSegment"; the
// panels "issuingPanel", "rechargePanel", "returnCardPanel",
// "accountChangePanel" and "extendPanel".
class CardOperateContent : public QWidget {
    Q_OBJECT
public:
    explicit CardOperateContent(StatementController *controller, QWidget *parent = nullptr);

    MySegment *segment() const { return m_segment; }
    StatementPanel *panel() const { return m_panel; }

private:
    void showPanel();

    StatementController *m_controller;
    MySegment *m_segment = nullptr;
    StatementPanel *m_panel = nullptr;
};

QWidget *buildCardOperateStatementContent(StatementController *controller);

// The details of an extension as "详情" shows them: two columns of three
// lines over the remark. Object name "delayInfoDetail".
QWidget *buildDelayInfoDetail(const ExtendCardModel &record);
