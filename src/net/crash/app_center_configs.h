#pragma once

#include <QString>

namespace zv {

/// The crash-collection service's settings, which belong to the deployment:
/// its ingestion address ("appcenter_ingestion_url") and this application's
/// app secret ("appcenter_app_secret").
class AppCenterConfigs final
{
public:
    AppCenterConfigs() = delete;

    /// The app secret; kept for the run after its first read.
    static QString getApiToken();
    /// The ingestion address, e.g. "https://in.appcenter.ms".
    static QString ingestionUrl();
    /// Forgets the kept secret (tests).
    static void reset();
};

} // namespace zv
