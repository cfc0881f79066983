#pragma once

#include "theme/table_theme.h"
#include "theme/text_styles.h"

#include <QColor>
#include <Qt>

// How a table's rows are laid out; the colours are the theme's.
struct RecordTableLook {
    int rowHeight = 50;
    // A row's ground while it is neither chosen nor under the pointer.
    QColor rowColor = TableTheme::rowBackground;
    // The lines at each row's foot and down the table's outer edges; off
    // where one row stands under its header as a card's figures do.
    bool rowLines = true;
    // Space either side of a cell's centred text.
    int cellPadding = 5;
    TextStyle text = TextStyles::caption;
    // Where texts stand up and down: in the middle of the whole row, or of
    // the row above its bottom line, where a label filling the cell over the
    // line put them.
    bool textAboveLine = false;
    // The text after an avatar: where the avatar starts in its cell (by
    // default centred on the header's 40-pixel inset), the font, and the
    // space kept on the right; the avatar's side, and whether it and its
    // text stand together in the middle of the cell instead.
    int avatarLeft = 24;
    TextStyle avatarText = TextStyles::caption;
    int avatarTextRightPadding = 12;
    int avatarSize = 32;
    bool avatarCentred = false;
    // A link's font (its colour is its tone's), the least width of its click
    // area (0: the text's), the click area's height (0: the row's) and the
    // space between the links of a cell; how the text sits in its area.
    TextStyle link = TextStyles::caption;
    int linkMinimumWidth = 0;
    int linkHeight = 0;
    int linkSpacing = 10;
    Qt::Alignment linkAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    // Where a row of links leaves an odd pixel: on their left, as between
    // two stretches, or on their right, as a layout centres one control.
    bool oddPixelRight = false;
    // Below the last row the rows' ground goes on down the view, where by
    // default the page shows through.
    bool groundBelowRows = false;

    // 45-pixel rows whose links are buttons of at least 40 by 24 in the
    // medium font (the members' tables).
    static RecordTableLook buttonRows()
    {
        RecordTableLook look;
        look.rowHeight = 45;
        look.cellPadding = 8;
        look.link = TextStyles::captionMedium;
        look.linkMinimumWidth = 40;
        look.linkHeight = 24;
        look.linkSpacing = 0;
        look.linkAlignment = Qt::AlignCenter;
        return look;
    }

    // 45-pixel rows whose texts stand above the bottom line, 8 pixels in
    // from their cell's sides, with bare links 20 apart and a 24-pixel
    // avatar in the middle with its name, on a ground that goes on below
    // the rows (the settings' tables).
    static RecordTableLook settingRows()
    {
        RecordTableLook look;
        look.rowHeight = 45;
        look.cellPadding = 8;
        look.textAboveLine = true;
        look.avatarSize = 24;
        look.avatarCentred = true;
        look.linkSpacing = 20;
        look.groundBelowRows = true;
        return look;
    }
};
