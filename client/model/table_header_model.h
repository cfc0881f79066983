#pragma once

#include <QString>

// One column of a table header.
struct TableHeaderModel {
    QString title; // "" for an untitled column
    int flex; // the column's share of the row width
    // true: left-aligned with a 40-pixel inset; false: centred.
    bool leftAligned;

    TableHeaderModel(QString title, int flex, bool leftAligned)
        : title(std::move(title)), flex(flex), leftAligned(leftAligned)
    {
    }
};
