#pragma once

#include "common/text_controller.h"

#include <QString>
#include <QWidget>

#include <functional>

class CommonButton;
class CommonTextField;

// The search box of list tool rows with its "查询" button. Enter and the button
// hand over the same text, an empty one included.
class CommonSearchBar : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString placeholder {};
        std::function<void(const QString &text)> onSearch {};
        TextController *textController = nullptr;
        int width = 170;
    };

    explicit CommonSearchBar(Params params, QWidget *parent = nullptr);

    CommonTextField *field() const { return m_field; }
    CommonButton *searchButton() const { return m_button; }

private:
    void search();

    Params m_params;
    CommonTextField *m_field = nullptr;
    CommonButton *m_button = nullptr;
};

// The "查询" button of both search bars.
CommonButton *makeSearchButton(std::function<void()> onPressed);
