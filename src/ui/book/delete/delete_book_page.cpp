/*
 * Shows the book to be deleted with a warning and a button, and leads the tap through the
 * confirmation code to DeleteBookState. The state's changed() signal drives the button's loading
 * look, and a successful delete closes the page. A failed one leaves it open for another try.
 */
#include "ui/book/delete/delete_book_page.h"

#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "ui/book/delete/delete_book_state.h"
#include "ui/book/detail/book_admin_rows.h"
#include "ui/kit/option/option_item.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/process_button.h"
#include "ui/kit/rounded_card.h"

#include <QPointer>
#include <QVBoxLayout>

namespace zv {

DeleteBookPage::DeleteBookPage(Key key, Book book, QWidget* parent) : BasePage(key, parent)
{
    setObjectName(QStringLiteral("DeleteBookPage"));
    m_state = new DeleteBookState(std::move(book), this);
    QVBoxLayout* rows = BookAdminRows::frame(this, S::title_book_delete(), false, 16);
    // frame() returns only the layout; its parent widget is the scrolled body, which the pieces
    // below take as their parent.
    QWidget* body = rows->parentWidget();

    RoundedCard* card = BookAdminRows::card(body);
    auto* name = new PlainLabel(m_state->book().name.value_or(QString()));
    name->setObjectName(QStringLiteral("deleteBookName"));
    auto* row = new OptionItem(S::book_delete_name(), name);
    row->setObjectName(QStringLiteral("deleteBookRow"));
    card->setContent(row);
    rows->addWidget(card);

    rows->addWidget(BookAdminRows::note(S::book_delete_alert(), body));
    m_button = BookAdminRows::dangerButton(
        S::book_delete_confirm(), [this] { showConfirmDialog(); }, QStringLiteral("deleteBookButton"), body);
    rows->addWidget(m_button);
    rows->addStretch(1);

    connect(m_state, &DeleteBookState::changed, this, [this] { m_button->setLoading(m_state->isBusy()); });
}

void DeleteBookPage::showConfirmDialog()
{
    // Keeps a second code dialog from opening while a delete is under way.
    if (m_state->isBusy())
        return;
    BookAdminRows::confirmThen(this, [this] { startTask(startDelete()); });
}

QCoro::Task<void> DeleteBookPage::startDelete()
{
    // The page can be closed during the wait, so it is checked again before being asked to close.
    QPointer<DeleteBookPage> self(this);
    const bool deleted = co_await m_state->startDelete();
    if (self && deleted)
        BookAdminRows::close(self);
}

} // namespace zv
