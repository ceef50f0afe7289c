/*
 * Feeds the book chooser: the three load hooks pass the visibility from visible() to m_presenter
 * and hand the books on through offered(), which may add the local default book. The selection is
 * a list of book ids in m_selected; buildItem() reads it to mark a row, and onTap() and
 * selectAll() change it and then call rebuild(), so the marks follow the ids. openSingle() wraps
 * the same sheet for callers that want one book and no sheet handling of their own.
 */
#include "ui/book/choose_book_sheet.h"

#include "db/book_dao.h"
#include "i18n/s.h"
#include "ui/book/book_item_for_choose_widget.h"
#include "ui/book/book_list_page.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/show_sheet.h"

#include <QDebug>
#include <QPointer>

namespace zv {

namespace {

AbsListSheetWidget::Params sheetParams(const ChooseBookSheet::Options& options)
{
    AbsListSheetWidget::Params p;
    p.title = options.title;
    p.subTitle = options.subTitle;
    return p;
}

} // namespace

ChooseBookSheet::ChooseBookSheet(Key key, Options options, QWidget* parent)
    : AbsListSheetState<Book>(key, sheetParams(options), std::nullopt, parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("ChooseBookSheet"));
    // Preset ids win over selectedBookId, which is looked at only while the selection is still
    // empty. Its lower bound is -1, the local default book: -1 is selected, -2 selects nothing.
    if (!m_options.presetIds.isEmpty())
        m_selected = m_options.presetIds;
    if (m_selected.isEmpty() && m_options.selectedBookId && *m_options.selectedBookId >= -1)
        m_selected = {*m_options.selectedBookId};
}

void ChooseBookSheet::openSingle(QWidget* owner, Options options,
                                 std::function<void(const Book& book)> onChosen, const QString& objectName)
{
    QPointer<QWidget> self(owner);
    openSheet(owner,
              [self, options = std::move(options), onChosen = std::move(onChosen),
               objectName](QWidget* context) mutable -> QWidget* {
                  // The sheet and its owner are watched separately, since either can be destroyed
                  // before a tap arrives. The sheet is closed first, so onChosen already runs with
                  // the chooser dismissed and may open something else.
                  QPointer<QWidget> sheet(context);
                  options.onChoose = [self, sheet, onChosen](const Book& book) {
                      if (sheet)
                          closeSheet(sheet);
                      if (self && onChosen)
                          onChosen(book);
                  };
                  // The builder moves the options out of its own capture, which is why it is
                  // mutable and good for one call.
                  auto* chooser = BasePage::create<ChooseBookSheet>(std::move(options));
                  if (!objectName.isEmpty())
                      chooser->setObjectName(objectName);
                  return chooser;
              });
}

int ChooseBookSheet::visible() const
{
    // An explicit visible beats allVisibilities: visible 0 with allVisibilities set lists the
    // hidden books only. With neither set the result is 1.
    return m_options.visible.value_or(m_options.allVisibilities ? -1 : 1);
}

// Reads the stored books directly, without a sheet. A failed read gives nullopt, so a caller can
// tell it from a user who has no books.
std::optional<QList<Book>> ChooseBookSheet::visibleBooks(const QString& userId, bool allVisibilities)
{
    const DbResult<QList<Book>> all = BookDao().listByUser(userId);
    if (!all.ok()) {
        qWarning() << "book chooser: the books could not be read:" << all.error();
        return std::nullopt;
    }
    if (allVisibilities)
        return BookListPresenterImpl::withLocalDefault(all.value(), -1);
    QList<Book> shown;
    for (const Book& book : all.value()) {
        if (book.visible == 1)
            shown.append(book);
    }
    return BookListPresenterImpl::withLocalDefault(shown, 1);
}

QWidget* ChooseBookSheet::rowAt(int index) const
{
    return list()->rowWidget(index);
}

QList<Book> ChooseBookSheet::selectAll()
{
    if (m_selected.size() == items().size()) {
        m_selected.clear();
        rebuild();
        return {};
    }
    m_selected.clear();
    for (const Book& book : items())
        m_selected.append(book.bookid);
    rebuild();
    return items();
}

// Walks the listed books and not m_selected, so the result follows the list and not the order of
// taps. A selected id that is not listed, such as a preset for a book of another visibility,
// yields nothing.
QList<Book> ChooseBookSheet::selectedBooks() const
{
    QList<Book> chosen;
    for (const Book& book : items()) {
        if (m_selected.contains(book.bookid))
            chosen.append(book);
    }
    return chosen;
}

bool ChooseBookSheet::isSelected(qint64 bookId) const
{
    return m_selected.contains(bookId);
}

// A missing list stays missing: adding the default book to it would turn a failed load into a list
// of one.
std::optional<ChooseBookSheet::Items> ChooseBookSheet::offered(const std::optional<Items>& books) const
{
    if (!books || !m_options.withLocalDefault)
        return books;
    return BookListPresenterImpl::withLocalDefault(*books, visible());
}

QCoro::Task<std::optional<ChooseBookSheet::Items>> ChooseBookSheet::loadFromDB()
{
    co_return offered(m_presenter.loadFromDB(visible()));
}

QCoro::Task<bool> ChooseBookSheet::needRefresh(std::optional<Items> local)
{
    co_return BookListPresenterImpl::needRefresh(local, visible());
}

QCoro::Task<std::optional<ChooseBookSheet::Items>> ChooseBookSheet::loadFromAPI()
{
    // The presenter drops the reply once it (and so this sheet) is gone.
    QCoro::Task<std::optional<Items>> task = m_presenter.loadFromAPI(visible());
    const std::optional<Items> loaded = co_await std::move(task);
    if (!loaded)
        co_return std::nullopt;
    co_return offered(loaded);
}

QWidget* ChooseBookSheet::buildItem(const Book& item, int)
{
    QPointer<ChooseBookSheet> self(this);
    return new BookItemForChooseWidget(
        item, isSelected(item.bookid), isSingle(),
        [self](const Book& book) {
            if (self)
                self->onTap(book);
        },
        list()->viewport());
}

QList<ActionItem> ChooseBookSheet::buildActions()
{
    if (m_options.actions)
        return m_options.actions(*this);
    QPointer<ChooseBookSheet> self(this);
    ActionItem manage;
    manage.text = S::common_manage();
    manage.onTap = [self] {
        if (self)
            BookListPage::start(self);
    };
    return {manage};
}

// removeOne() both tests and deselects. With 5 selected, a tap on 7 removes nothing and then gives
// {7} in single choice, where the old id is cleared, or {5, 7} in multiple choice; a second tap on
// 7 there returns to {5}.
void ChooseBookSheet::onTap(const Book& book)
{
    if (!m_selected.removeOne(book.bookid)) {
        if (isSingle())
            m_selected.clear();
        m_selected.append(book.bookid);
    }
    // The rows go with deleteLater, so the tapped row may be replaced here.
    rebuild();
    // Called last, so a callback that asks selectedBooks() or isSelected() sees the selection
    // after the tap.
    if (m_options.onChoose)
        m_options.onChoose(book);
}

} // namespace zv
