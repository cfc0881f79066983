/*
 * Declares a form row that holds one select button. Params gathers both the row's settings and the
 * button's settings in one struct. The constructor consumes Params, and select() later returns the
 * button that the constructor made.
 */
#pragma once

#include "widget/common_select_button.h"
#include "widget/form_row.h"

#include <optional>

// A labelled select row of a form.
class FormSelect : public FormRow {
    Q_OBJECT
public:
    struct Params {
        QString label {};
        int labelWidth = 0;
        QString value {};
        QString placeholder = QStringLiteral("请选择");
        // Left unset when no list is given. This is kept apart from an empty list and passed
        // through to the button as it is.
        std::optional<QList<SelectItem>> items {};
        int width = 200;
        int height = 30;
        bool bottomSpace = true;
        bool required = false;
        QString unit {};
        bool showHelp = false;
        bool reserveHelpSpace = false;
        std::optional<QPixmap> leadingImage {};
        std::function<void()> onTap {};
        std::function<void()> onHelpTap {};
    };

    explicit FormSelect(Params params, QWidget *parent = nullptr);

    // Non-null after construction, because the constructor always makes the button.
    CommonSelectButton *select() const { return m_select; }

private:
    CommonSelectButton *m_select = nullptr;
};
