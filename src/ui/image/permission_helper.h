#pragma once

#include <QString>
#include <optional>

namespace zv {

/// The common reaction to a failed image pick: the toast "图片选择失败"
/// and, with an error text, a report of it to the server's log action.
void onNoImagePermission(const std::optional<QString>& error = std::nullopt);

} // namespace zv
