#pragma once

#include <QMap>
#include <QString>

#include <functional>

namespace zv {

/// Hook for usage events ("RefreshExpiredBook", "ShareYearCard" with "type"
/// and "theme", "open_guide_install", "open_guide_repeattask",
/// "open_changelog"). This build collects no usage data, so it does nothing
/// beyond telling the observer a test may install.
void logEvent(const QString& name, const QMap<QString, QString>& params = {});

using LogEventObserver = std::function<void(const QString& name, const QMap<QString, QString>& params)>;
/// Installs the observer of events (tests); an empty one removes it.
void setLogEventObserver(LogEventObserver observer);

} // namespace zv
