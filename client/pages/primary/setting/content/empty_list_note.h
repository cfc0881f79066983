#pragma once

class QAbstractItemView;

// "未查询到数据" at the top of `view`'s rows while its model has none, as
// wide as the rows, where the first row would be (the project column).
void showNoDataWhenEmpty(QAbstractItemView *view);
