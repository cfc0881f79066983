#pragma once

#include <QColor>
#include <QWidget>

// The small mark of a chart's legend entry, 10 x 10: a ring (a series drawn
// as bars or a line) or a rounded square (a part of a doughnut).
class LegendMark : public QWidget {
    Q_OBJECT
public:
    enum class Shape { Ring, Square };
    static constexpr int kSize = 10;

    LegendMark(Shape shape, const QColor &color, QWidget *parent = nullptr);

    Shape shape() const { return m_shape; }
    QColor color() const { return m_color; }

    // A legend entry: the mark and the name after it, in the legends' 12 px
    // grey. Object name `objectName`.
    static QWidget *entry(Shape shape, const QColor &color, const QString &name, const QString &objectName);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Shape m_shape;
    QColor m_color;
};
