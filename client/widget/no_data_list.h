#pragma once

#include <QWidget>

// What a table shows instead of rows when its list is empty: one 45 px row
// reading "未查询到数据".
class NoDataList : public QWidget {
    Q_OBJECT
public:
    static inline const QString kText = QStringLiteral("未查询到数据");
    static constexpr int kRowHeight = 45;

    explicit NoDataList(QWidget *parent = nullptr);

    QWidget *row() const { return m_row; }

private:
    QWidget *m_row = nullptr;
};
