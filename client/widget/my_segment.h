#pragma once

#include "widget/choice_row.h"

#include <QList>

class CommonButton;

// A row of joined 82 x 30 segment buttons (see ChoiceRow for what a click does).
class MySegment : public ChoiceRow {
    Q_OBJECT
public:
    static constexpr int kSegmentWidth = 82;
    static constexpr int kSegmentHeight = 30;

    explicit MySegment(Params params, QWidget *parent = nullptr);

    // The button of segment `index` (object name "segment<index>").
    CommonButton *segment(int index) const { return m_buttons.value(index); }
    QWidget *segmentBox(int index) const { return m_boxes.value(index); }

private:
    void refresh() override;

    QList<CommonButton *> m_buttons;
    QList<QWidget *> m_boxes;
};
