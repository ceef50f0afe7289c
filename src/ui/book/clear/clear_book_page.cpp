/*
 * Builds the form for clearing a book over a range of days and connects its rows to a
 * ClearBookState, which holds the book and both dates and decides what is accepted. A tap on a row
 * opens a chooser or date picker, the pick goes to the state's setters, and refresh() copies the
 * state back into the row texts. After a successful run the page closes, or starts over with a
 * fresh state where it cannot be closed.
 */
#include "ui/book/clear/clear_book_page.h"

#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/catcher/start_task.h"
#include "ui/book/choose_book_sheet.h"
#include "ui/book/clear/clear_book_state.h"
#include "ui/book/detail/book_admin_rows.h"
#include "ui/goto/goto_pages.h"
#include "ui/kit/option/option_item.h"
#include "ui/kit/picker/date_picker_widget.h"
#include "ui/kit/show_sheet.h"
#include "ui/namedpages/named_pages.h"

#include <QLabel>
#include <QPointer>

namespace zv {

ClearBookPage::ClearBookPage(Key key, std::optional<Book> book, QWidget* parent) : BookWorkPage(key, parent)
{
    setObjectName(QLatin1String(kPageName));
    m_state = new ClearBookState(book, this);
    Form form;
    form.title = S::book_clear_title();
    form.notes = {S::clear_book_tips()};
    form.button = S::start_clear_book();
    form.buttonName = QStringLiteral("clearBookButton");
    // Read once, because the row getters derive their positions from it: the start row is at index
    // 1 behind a book row and at 0 without one. The flag must keep matching the rows added below,
    // even if the login changes while the page is open.
    m_hasBookRow = AccountManager::instance().isLogin();
    if (m_hasBookRow)
        form.rows << Row{S::title_clear_book(), QStringLiteral("clearBook"), [this] { chooseBook(); }};
    form.rows << Row{S::title_clear_book_start(), QStringLiteral("clearStart"), [this] { showDatePicker(true); }}
              << Row{S::title_clear_book_end(), QStringLiteral("clearEnd"), [this] { showDatePicker(false); }};
    buildForm(form);
    setWorkState(m_state);
}

void ClearBookPage::registerPages()
{
    NamedPages::setBuilder(PageNames::kClearBook,
                           [](const QVariantMap&) -> QWidget* { return BasePage::create<ClearBookPage>(); });
    GotoPages::setOpener(GotoPage::ClearBook, [](QWidget* context, const GotoPageArgs&) {
        NamedPages::open(context, PageNames::kClearBook);
    });
}

void ClearBookPage::refresh()
{
    BookWorkPage::refresh();
    const auto dateText = [](const std::optional<QDate>& date) {
        return date ? date->toString(QStringLiteral("yyyy-MM-dd")) : QString();
    };
    // Without a book row there is no label to fill and bookText() is null. A book not yet chosen,
    // like an unset date, shows as empty text.
    if (QLabel* text = bookText())
        text->setText(m_state->book() ? m_state->book()->name.value_or(QString()) : QString());
    startText()->setText(dateText(m_state->start()));
    endText()->setText(dateText(m_state->end()));
}

void ClearBookPage::chooseBook()
{
    ChooseBookSheet::Options options;
    options.title = S::title_choose_book_to_clear();
    options.visible = -1;
    options.selectedBookId = m_state->book() ? m_state->book()->bookid : 0;
    // The plain this is enough in the callback: openSingle() watches its owner, which is this
    // page, and skips the callback once the page is gone.
    ChooseBookSheet::openSingle(
        this, std::move(options), [this](const Book& book) { m_state->chooseBook(book); },
        QStringLiteral("clearBookChooser"));
}

void ClearBookPage::showDatePicker(bool start)
{
    const std::optional<QDate>& current = start ? m_state->start() : m_state->end();
    DatePickerParams params;
    // The picker works with date and time, so the stored day goes in as midnight; only the date
    // part of the pick is read back.
    if (current)
        params.initDate = QDateTime(*current, QTime(0, 0));
    QPointer<ClearBookPage> self(this);
    openSheet(this, [self, params, start](QWidget* sheet) -> QWidget* {
        QPointer<QWidget> holder(sheet);
        auto* picker = new DatePickerWidget(
            params,
            [self, holder, start](const QDateTime& picked) {
                // The sheet closes before the page is checked, so it goes away even if the page is
                // already gone. It also closes when the state then refuses the day, in which case
                // the earlier date stays.
                if (holder)
                    closeSheet(holder);
                if (!self)
                    return;
                if (start)
                    self->m_state->setStart(picked.date());
                else
                    self->m_state->setEnd(picked.date());
            },
            [holder] {
                if (holder)
                    closeSheet(holder);
            });
        picker->setObjectName(QStringLiteral("clearDatePicker"));
        return picker;
    });
}

QCoro::Task<void> ClearBookPage::succeeded()
{
    if (BookAdminRows::close(this))
        co_return;
    // A settings pane stays: it starts over with the same book.
    auto* fresh = new ClearBookState(m_state->book(), this);
    // Deferred deletion keeps the old state alive until control is back in the event loop, so a
    // call still running on it can finish. The new state gets only the book; both dates are unset
    // and must be picked again.
    m_state->deleteLater();
    m_state = fresh;
    setWorkState(fresh);
}

} // namespace zv
