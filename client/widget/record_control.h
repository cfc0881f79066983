#pragma once

// One control of a row: a link, a switch or a radio mark, by column and place
// in the cell.
struct RecordControl {
    int row = -1;
    int column = -1;
    int index = -1;

    bool isValid() const { return row >= 0 && column >= 0 && index >= 0; }
    bool operator==(const RecordControl &) const = default;
};
