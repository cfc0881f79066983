#pragma once

class QNetworkRequest;

// Runs before every request: attaches the stored access token, unchanged and
// with no scheme word, as the "authorization" header ("" when none is stored).
class CustomInterceptors {
public:
    static void onRequest(QNetworkRequest &request);
};
