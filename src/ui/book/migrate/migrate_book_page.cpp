/*
 * Lays out the migration form and connects it to a MigrateBookState, which holds both books and
 * does the work. A tap on a row opens the book chooser, its pick goes to the state, and refresh()
 * copies the state's book names back into the row labels. The page keeps no copy of the choice.
 */
#include "ui/book/migrate/migrate_book_page.h"

#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "ui/book/choose_book_sheet.h"
#include "ui/book/detail/book_admin_rows.h"
#include "ui/book/migrate/migrate_book_state.h"
#include "ui/kit/option/option_item.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/show_sheet.h"

#include <QLabel>
#include <QPointer>

namespace zv {

MigrateBookPage::MigrateBookPage(Key key, Book book, QWidget* parent) : BookWorkPage(key, parent)
{
    setObjectName(QStringLiteral("MigrateBookPage"));
    m_state = new MigrateBookState(book, this);
    buildForm({.title = S::migrate_book_title(),
               .spacing = 12,
               .rows = {{S::source_book(), QStringLiteral("migrateSource"), [this] { chooseBook(true); }},
                        {S::target_book(), QStringLiteral("migrateTarget"), [this] { chooseBook(false); }}},
               .notes = {S::migrate_book_alert_1(), S::migrate_book_alert_2(), S::migrate_book_alert_3(),
                         S::migrate_book_alert_4()},
               .gapBeforeButton = 12,
               .button = S::migrate_book_start(),
               .buttonName = QStringLiteral("migrateBookButton")});
    // refresh() reads both the state and the row labels, so both are made before the base gets the
    // state.
    setWorkState(m_state);
}

void MigrateBookPage::refresh()
{
    BookWorkPage::refresh();
    // A side without a book and a book without a name both show as empty text.
    const auto nameOf = [](const std::optional<Book>& book) {
        return book ? book->name.value_or(QString()) : QString();
    };
    sourceText()->setText(nameOf(m_state->source()));
    targetText()->setText(nameOf(m_state->target()));
}

void MigrateBookPage::chooseBook(bool source)
{
    const std::optional<Book>& side = source ? m_state->source() : m_state->target();
    ChooseBookSheet::Options options;
    options.title = S::title_choose_book_to_clear();
    options.visible = -1;
    options.selectedBookId = side ? side->bookid : 0;
    ChooseBookSheet::openSingle(
        this, std::move(options),
        [this, source](const Book& book) {
            // The returned bool can be dropped: a refusal has shown its own toast and left the old
            // choice in place.
            if (source)
                m_state->chooseSource(book);
            else
                m_state->chooseTarget(book);
        },
        QStringLiteral("migrateBookChooser"));
}

QCoro::Task<void> MigrateBookPage::succeeded()
{
    // The page can be destroyed while the dialog is awaited; then there is nothing left to close.
    QPointer<MigrateBookPage> self(this);
    DialogReactOptions options{.barrierDismissible = false, .withCancel = false};
    co_await showDialogReact(this, S::common_tips(), S::migrate_book_finished_and_start_sync(),
                             std::move(options));
    if (self)
        BookAdminRows::close(self);
}

} // namespace zv
