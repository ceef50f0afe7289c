#pragma once

#include "net/http_client.h"

#include <QCoroTask>
#include <QString>

namespace zv {

struct AppCenterLog;

/// Posts records to the crash-collection service's ingestion interface
/// ("/logs?Api-Version=1.0.0") through one HTTP client per process (15 s
/// time-outs), made on first use against the deployment's ingestion address.
class AppCenterUploadHttp final
{
public:
    AppCenterUploadHttp() = delete;

    /// Posts the record with the app secret and the install id; true only
    /// when the service accepted it. Failures are logged, never raised.
    static QCoro::Task<bool> post(AppCenterLog log, QString installId);
    /// True only for HTTP status 200 with a JSON object whose "status" is "Success".
    static bool parseResponse(const HttpClient::Outcome& reply);

    /// Drops the shared client so the next post builds one anew (tests).
    static void resetClient();
};

} // namespace zv
