#pragma once

#include "common/text_controller.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class CommonButton;
class CommonSelectButton;
class CommonTextField;

// A search box with a select in front that says what the text is matched
// against. The chosen condition is the bar's own: it starts at the first
// condition ("姓名") when the bar is made and stays while the bar lives, also
// when the page refreshes the list around it. Choosing a condition empties the
// search text and does not search.
class ConditionSearchBar : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QStringList conditions {QStringLiteral("姓名"), QStringLiteral("手机号"), QStringLiteral("卡号")};
        std::function<void(const QString &condition)> onSearch {};
        TextController *textController = nullptr;
        int width = 170;
    };

    explicit ConditionSearchBar(Params params, QWidget *parent = nullptr);

    const QString &condition() const { return m_condition; }
    CommonSelectButton *conditionSelect() const { return m_select; }
    CommonTextField *field() const { return m_field; }
    CommonButton *searchButton() const { return m_button; }

private:
    void chooseCondition(const QString &condition);
    void search();

    Params m_params;
    QString m_condition;
    CommonSelectButton *m_select = nullptr;
    CommonTextField *m_field = nullptr;
    CommonButton *m_button = nullptr;
};
