#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QAbstractButton;

// The five avatars of the application ("assets/images/avatar1.png" to
// "avatar5.png"), 100 wide in a row; the marked one (0 to 4; any other value
// marks none) carries a large check mark. A click, Space or Enter on a tile
// reports its position; the tiles show what the owner passes back
// (setMarked). Object names: "avatarTile<i>".
class AvatarPicker : public QWidget {
    Q_OBJECT
public:
    struct Params {
        int marked = 10;
        std::function<void(int index)> onMark {};
    };

    static constexpr int kTileWidth = 100;
    static constexpr int kCount = 5;

    explicit AvatarPicker(Params params, QWidget *parent = nullptr);

    int marked() const { return m_params.marked; }
    void setMarked(int index);
    QAbstractButton *tile(int index) const { return m_tiles.value(index); }

private:
    Params m_params;
    QList<QAbstractButton *> m_tiles;
};
