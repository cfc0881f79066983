#pragma once

#include "common/text_controller.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/common_text_field.h"
#include "widget/form_row.h"

#include <optional>

// A labelled text row of a form. Without a text controller and with `enabled`
// off it shows a read-only value as the box's grey hint.
class FormInput : public FormRow {
    Q_OBJECT
public:
    struct Params {
        QString label {};
        int labelWidth = 0;
        bool required = false;
        bool bottomSpace = true;
        TextController *textController = nullptr;
        QList<InputFormatter> inputFormatters {};
        QString placeholder = QStringLiteral("请输入");
        QString unit {};
        int width = 200;
        int height = 30;
        bool obscureText = false;
        std::optional<int> maxLength {};
        bool enabled = true;
        bool showSuffixCounter = false;
        TextStyle labelStyle = TextStyles::captionBold.in(KitTheme::formLabel);
        bool reserveHelpSpace = false;
    };

    explicit FormInput(Params params, QWidget *parent = nullptr);

    CommonTextField *field() const { return m_field; }

private:
    CommonTextField *m_field = nullptr;
};
