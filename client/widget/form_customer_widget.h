#pragma once

#include "widget/form_row.h"

#include <QList>

// A labelled form row around the caller's own controls.
class FormCustomerWidget : public FormRow {
    Q_OBJECT
public:
    struct Params {
        QString label {};
        int labelWidth = 0;
        QList<QWidget *> children; // taken over by the row
        bool bottomSpace = true;
        Qt::Alignment crossAxisAlignment = Qt::AlignVCenter; // Qt::AlignTop for tall contents
        bool required = false;
        bool showHelp = false;
        bool reserveHelpSpace = false;
        std::function<void()> onHelpTap {};
    };

    explicit FormCustomerWidget(Params params, QWidget *parent = nullptr);
};
