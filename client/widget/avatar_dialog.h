#pragma once

#include <QAbstractButton>
#include <QList>

#include <functional>

class DialogLayer;
class QWidget;

// One image of the avatar dialog: 100 wide, a large check mark while marked.
class AvatarChoice : public QAbstractButton {
    Q_OBJECT
public:
    AvatarChoice(int position, QWidget *parent = nullptr);
    void setMarked(bool marked);
    QSize sizeHint() const override { return {100, 100}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_position;
    bool m_marked = false;
};

// The avatar dialog of the member and employee forms: "选择头像", 300 high
// and 700 wide, the five application avatars spread in one row. It opens
// with image `marked` marked (Avatars::kNone for none); a click on an image
// marks it and reports its position through `onMark`. "确定" closes the dialog
// and runs `onConfirm`; "取消" and × close it and run `onCancel` 500 ms
// later. Object names "avatarDialog", the images "avatarChoice0" to "avatarChoice4".
class AvatarDialog {
public:
    struct Params {
        int marked = 10;
        std::function<void(int position)> onMark {};
        std::function<void()> onConfirm {};
        std::function<void()> onCancel {};
    };
    static DialogLayer *show(QWidget *context, Params params);
};
