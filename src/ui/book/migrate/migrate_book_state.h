#pragma once

#include "model/book.h"
#include "ui/book/detail/book_work_state.h"

#include <QCoroTask>
#include <functional>
#include <optional>

namespace zv {

/// The logic of moving every bill of a source book into a target book.
/// The source is a book the signed-in user owns; the two are never the
/// same. Before asking the server, the bills of the source still waiting
/// on this device are pushed: while any still waits, nothing is sent (the
/// server would move the bills without them, and the device then drops
/// them). On the server's success the source's synchronised bills leave
/// the local table, the target's categories are fetched again and a
/// synchronisation starts, which brings the bills back under the target.
class MigrateBookState final : public BookWorkState
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MigrateBookState)

public:
    /// The page's book becomes the source when the signed-in user owns it.
    explicit MigrateBookState(const Book& book, QObject* parent = nullptr);

    const std::optional<Book>& source() const { return m_source; }
    const std::optional<Book>& target() const { return m_target; }

    /// Refused with a toast (false): the other side's book, and as the
    /// source a book of another owner.
    bool chooseSource(const Book& book);
    bool chooseTarget(const Book& book);
    bool checkStart() const override;
    /// `_startMigrate`: true when the server moved the bills; the busy
    /// state ends with a failed reply, or with the local part.
    QCoro::Task<bool> startMigrate();
    QCoro::Task<bool> run() override { return startMigrate(); }

    /// Pushes the waiting bills (tests replace it); true when it ran.
    std::function<QCoro::Task<bool>()> push;
    /// Starts the synchronisation after the move (tests replace it).
    std::function<void()> startSync;

private:
    std::optional<Book> m_source;
    std::optional<Book> m_target;
};

} // namespace zv
