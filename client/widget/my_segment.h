#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class CommonButton;

// A row of joined 82 x 30 segment buttons. It shows the owner's
// `currentIndex`; a click on a segment, also on the chosen one, writes the
// position (writeCurrentIndex), shows it, then runs `onChange`.
class MySegment : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QStringList titles{};
        int currentIndex = 0;
        std::function<void(int)> onChange{};
        std::function<void(int)> writeCurrentIndex{};
    };

    static constexpr int kSegmentWidth = 82;
    static constexpr int kSegmentHeight = 30;

    explicit MySegment(Params params, QWidget *parent = nullptr);

    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    // The button of segment `index` (object name "segment<index>").
    CommonButton *segment(int index) const { return m_buttons.value(index); }
    QWidget *segmentBox(int index) const { return m_boxes.value(index); }

private:
    void tap(int index);
    void refresh();

    Params m_params;
    int m_current = 0;
    QList<CommonButton *> m_buttons;
    QList<QWidget *> m_boxes;
};
