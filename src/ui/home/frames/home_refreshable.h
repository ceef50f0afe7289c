#pragma once

#include <QCoroTask>

namespace zv {

/// A page under a home frame's refresh button: the month bill list reloads
/// and synchronises, the asset list refreshes from the server. The frame
/// shows its button spinning until the task ends; a page without this
/// interface stops the spinning at once.
class HomeRefreshable
{
public:
    virtual ~HomeRefreshable() = default;

    /// Reloads the page; `force` asks the server even when it is not due.
    virtual QCoro::Task<void> refreshFromHome(bool force) = 0;

protected:
    HomeRefreshable() = default;
    HomeRefreshable(const HomeRefreshable&) = default;
    HomeRefreshable& operator=(const HomeRefreshable&) = default;
};

} // namespace zv
