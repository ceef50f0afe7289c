#pragma once

#include "model/book.h"
#include "ui/kit/base_page.h"

#include <QCoroTask>

namespace zv {

class DeleteBookState;
class ProcessButton;

/// Deleting one of the user's books: its name, the warning and "Confirm
/// Delete Ledger", which asks for the typed-back code first. A success
/// closes the page. The logic is `DeleteBookState`'s.
class DeleteBookPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeleteBookPage)

public:
    DeleteBookPage(Key key, Book book, QWidget* parent = nullptr);

    DeleteBookState* state() const { return m_state; }
    ProcessButton* deleteButton() const { return m_button; }

    /// The code dialog, then `startDelete`.
    void showConfirmDialog();
    QCoro::Task<void> startDelete();

    QSize sizeHint() const override { return {520, 480}; }

private:
    DeleteBookState* m_state = nullptr;
    ProcessButton* m_button = nullptr;
};

} // namespace zv
