#pragma once

#include <functional>

class QWidget;

namespace zv {

class BasePage;

/// Asks before a page with unsaved changes goes: the back control of a page
/// and the switch of a desktop pane call it before they remove the page.
class LeaveGuard final
{
public:
    LeaveGuard() = delete;

    /// The page in `area` (itself or inside it) that has unsaved changes; null for none.
    static BasePage* unsavedPageIn(QWidget* area);
    /// True when `area` may go at once. Otherwise asks whether to leave
    /// without saving, runs `leave` if the user agrees, and returns false.
    static bool mayLeave(QWidget* area, std::function<void()> leave);
};

} // namespace zv
