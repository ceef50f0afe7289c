#pragma once

#include <QMap>
#include <QString>

namespace zv {

/// Hook for usage events ("RefreshExpiredBook", "ShareYearCard" with "type"
/// and "theme", "open_guide_install", "open_guide_repeattask",
/// "open_changelog"). This build collects no usage data, so it does nothing.
void logEvent(const QString& name, const QMap<QString, QString>& params = {});

} // namespace zv
