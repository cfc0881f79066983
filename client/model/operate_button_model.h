#pragma once

#include <QString>

#include <functional>

// One operation button of the booking page; the operation row assigns its
// action each time it is built.
struct OperateButtonModel {
    QString title;
    std::function<void()> onTap; // empty until assigned

    explicit OperateButtonModel(QString title, std::function<void()> onTap = {})
        : title(std::move(title)), onTap(std::move(onTap))
    {
    }
};
