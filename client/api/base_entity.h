#pragma once

#include "common/json.h"

#include <QString>

#include <optional>

// The reply envelope every service call answers with.
struct BaseEntity {
    std::optional<qint64> code;
    // Shares the parsed reply; copying the envelope copies no part of it.
    std::optional<Json> info;
    std::optional<qint64> total;
    std::optional<QString> roleStr;
    std::optional<QString> token;

    // Nothing when a present "code"/"total" is not a JSON integer or a present
    // "roleStr"/"token" is not a JSON string: such an answer is unusable.
    static std::optional<BaseEntity> fromJson(const Json &object);

    bool isSuccess() const { return code == 200; }
    // `info` as the text of a toast ("" when absent).
    QString message() const;
};

// What most callers want of a reply: its payload when the call succeeded
// (code 200) and the payload has the expected shape, otherwise nothing.
// The pointers point into `reply` and live as long as it does.
const Json *successInfo(const std::optional<BaseEntity> &reply);
// The payload of a successful reply when it is a list, otherwise nullptr.
const Json *successList(const std::optional<BaseEntity> &reply);
// The payload of a successful reply when it is an object, otherwise nullptr.
const Json *successObject(const std::optional<BaseEntity> &reply);
