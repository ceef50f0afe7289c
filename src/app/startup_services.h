#pragma once

#include <QCoroTask>
#include <functional>

namespace zv {

/// The start-up steps that belong to the account services: reading the
/// signed-in user and token, and choosing the current book. Start-up calls
/// them through these functions, which the account services fill; until
/// they do, nobody is signed in and the local default book is current.
class StartupServices final
{
public:
    StartupServices() = delete;

    /// Reads the signed-in user and token; logs and swallows its own errors.
    static std::function<void()> initAccount;
    /// Chooses the current book.
    static std::function<QCoro::Task<void>()> initBook;
};

} // namespace zv
