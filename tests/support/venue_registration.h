#pragma once

#include "core/exchange.h"
#include "service_fixture.h"

#include <QString>

// A venue registered through the client as a new organisation would be: the
// e-mailed code asked for, then the registration with it. The message of
// the refusal, or "" once the venue is registered.
struct VenueRegistration {
    QString venueName;
    QString mobile;
    QString email;
    QString password; // as typed
    QString province = QStringLiteral("广东省");
    QString city = QStringLiteral("深圳市");
    QString district = QStringLiteral("南山区");
    QString address = QStringLiteral("海岸路 9 号");
    int venueType = 3;
};

inline QString registerVenue(ServiceFixture &service, const VenueRegistration &venue)
{
    const auto mailed = exchange(false, QStringLiteral("/account/send_captcha_email"),
        {{QStringLiteral("email"), venue.email}, {QStringLiteral("code"), QString()},
            {QStringLiteral("type"), QStringLiteral("1")}});
    if (!mailed || !mailed->isSuccess())
        return mailed ? mailed->message() : QStringLiteral("no answer to the code request");
    const auto registered = exchange(true, QStringLiteral("/account/register"),
        {{QStringLiteral("venueName"), venue.venueName}, {QStringLiteral("province"), venue.province},
            {QStringLiteral("city"), venue.city}, {QStringLiteral("distinct"), venue.district},
            {QStringLiteral("address"), venue.address}, {QStringLiteral("venueType"), venue.venueType},
            {QStringLiteral("email"), venue.email}, {QStringLiteral("mobile"), venue.mobile},
            {QStringLiteral("password"), ServiceFixture::passwordDigest(venue.password)},
            {QStringLiteral("code"), service.service().lastMailedCode(venue.email)}});
    if (!registered || !registered->isSuccess())
        return registered ? registered->message() : QStringLiteral("no answer to the registration");
    return QString();
}
