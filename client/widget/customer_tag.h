#pragma once

#include <QString>
#include <QWidget>

class QPainter;

// The small tag of a customer's kind: "散客" in blue for a prospect, "持卡"
// in orange for a card holder.
class CustomerTag : public QWidget {
    Q_OBJECT
public:
    explicit CustomerTag(bool holder, QWidget *parent = nullptr);

    static QString text(bool holder);
    static QColor color(bool holder);
    static constexpr int kWidth = 40;
    static constexpr int kHeight = 20;
    QSize sizeHint() const override { return {kWidth, kHeight}; }

    // Paints the tag centred in `rect` (table delegates).
    static void paint(QPainter *painter, const QRect &rect, bool holder);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_holder;
};
