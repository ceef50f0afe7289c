#pragma once

#include <QLatin1String>

namespace zv {

/// The navigation keys: the selected one picks the right pane of the rail
/// layouts; the drawer also uses "feedback", which is never selected.
namespace NavKeys {
inline constexpr QLatin1String kBills("bills");
inline constexpr QLatin1String kStats("stats");
inline constexpr QLatin1String kAssets("assets");
inline constexpr QLatin1String kBaoxiao("baoxiao");
inline constexpr QLatin1String kBudgets("budgets");
inline constexpr QLatin1String kSearch("search");
inline constexpr QLatin1String kCards("cards");
inline constexpr QLatin1String kInstallRepeat("install_repeat");
inline constexpr QLatin1String kSettings("settings");
inline constexpr QLatin1String kFeedback("feedback");
} // namespace NavKeys

} // namespace zv
