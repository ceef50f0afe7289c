#pragma once

namespace zv {

/// Turns the home budget card of the current book on or off for the user
/// ("budget_main_entry_" + book id). Turning it off with `showToast` tells
/// where it can be turned on again.
void switchBudgetEntry(bool on, bool showToast = true);

} // namespace zv
