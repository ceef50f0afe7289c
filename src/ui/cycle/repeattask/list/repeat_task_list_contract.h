#pragma once

#include "model/repeat_task.h"

#include <QList>
#include <optional>

namespace zv {

/// What the recurring-bill list presenter reports to its view.
class RepeatTaskListView
{
public:
    virtual ~RepeatTaskListView() = default;
    /// A list to show, or none when a load failed (the shown list stays).
    virtual void onGetList(const std::optional<QList<RepeatTask>>& tasks) = 0;
};

} // namespace zv
