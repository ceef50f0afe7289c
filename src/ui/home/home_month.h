#pragma once

#include "model/book_config.h"

#include <QDateTime>
#include <optional>
#include <utility>

namespace zv {

class HomeState;

/// The book month to show for today: with a book whose months start on day
/// N, a moment before local midnight of day N of (year, month) belongs to
/// the previous month; otherwise today's calendar month (the arguments are
/// then not used). Both callers pass today's calendar year and month.
std::pair<int, int> checkMonth(int year, int month, const std::optional<BookConfig>& config,
                               const QDateTime& now);
/// The same for the current book and the clock's now.
std::pair<int, int> checkMonth(int year, int month);

/// Sets the home month to `checkMonth` of today and tells every listener,
/// even when the month did not change.
void resetMonth(HomeState& state);

} // namespace zv
