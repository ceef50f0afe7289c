/*
 * Offers a book's categories as a flat list and, when allowed, lets the user switch the book. Rows
 * come from the local table first and from the server when the table has none; both ways pass
 * through filter. m_bookId decides what is loaded, while m_shownBook only feeds the book label,
 * the book chooser and the choice callback. Switching books updates both and starts a new load,
 * and a server reply for the earlier book is dropped.
 */
#include "ui/category/choose/choose_category_sheet_widget.h"

#include "db/book_dao.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "ui/book/choose_book_sheet.h"
#include "ui/category/category_choose_row.h"
#include "ui/category/category_item.h"
#include "ui/category/manage_presenter.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/show_sheet.h"

#include <QDebug>
#include <QHBoxLayout>

namespace zv {

namespace {

AbsListSheetWidget::Params sheetParams(const ChooseCategorySheetWidget::Options& options)
{
    AbsListSheetWidget::Params p;
    p.title = options.title;
    p.emptyHint = options.emptyHint;
    return p;
}

} // namespace

// The base is built first, so sheetParams reads options before they are moved. m_bookId is read
// from m_options, which therefore has to stay declared before it.
ChooseCategorySheetWidget::ChooseCategorySheetWidget(Key key, Options options, QWidget* parent)
    : AbsListSheetState<Category>(key, sheetParams(options), std::nullopt, parent),
      m_options(std::move(options)), m_bookId(m_options.bookId)
{
    setObjectName(QStringLiteral("ChooseCategorySheet"));
    // Only the current book and the default book (-1) are known without a query; for another id
    // m_shownBook stays empty until resolveShownBook reads it.
    if (m_options.bookSwitching) {
        if (m_bookId == BookManager::instance().getCurrentBookId())
            m_shownBook = BookManager::instance().currentBook();
        else if (m_bookId == -1)
            m_shownBook = Book::newDefaultBook();
    }
}

// Flattens the tree, each top row followed by its sub-categories. Excluding a parent does not
// exclude its children: with category 1 holding 2 and 3, then category 4, excluded ids 1 and 3 and
// a depth of 2, the result is 2, 4. A category without an id is never excluded.
QList<Category> ChooseCategorySheetWidget::filter(const QList<Category>& tree,
                                                  const QList<qint64>& excludedIds, int depth)
{
    const auto excluded = [&excludedIds](const Category& c) { return c.id && excludedIds.contains(*c.id); };
    QList<Category> rows;
    for (const Category& top : tree) {
        if (!excluded(top))
            rows.append(top);
        // A missing level counts as 1 and a missing parent id as -1, so incomplete rows are
        // treated as top-level.
        const bool isTop = top.level.value_or(1) == 1 && top.parentid.value_or(-1) == -1;
        if (depth < 2 || !isTop || top.getSubListCount() < 1)
            continue;
        // The count check above has to come first, as it is what allows subList to be
        // dereferenced.
        for (const Category& sub : *top.subList) {
            if (!excluded(sub))
                rows.append(sub);
        }
    }
    return rows;
}

QString ChooseCategorySheetWidget::bookActionText() const
{
    // The general word for a book stands in both when no book is known and when the book has no
    // name.
    return m_shownBook ? m_shownBook->name.value_or(S::book()) : S::book();
}

QWidget* ChooseCategorySheetWidget::rowAt(int index) const
{
    return list()->rowWidget(index);
}

void ChooseCategorySheetWidget::openBookChooser()
{
    ChooseBookSheet::Options options;
    options.title = S::title_choose_book();
    options.selectedBookId = m_shownBook ? m_shownBook->bookid : -1;
    ChooseBookSheet::openSingle(this, std::move(options), [this](const Book& book) { chooseBook(book); });
}

void ChooseCategorySheetWidget::chooseBook(const Book& book)
{
    // Choosing the same book again keeps the list and starts no load.
    if (m_shownBook && m_shownBook->bookid == book.bookid)
        return;
    setShownBook(book);
    // Has to be set before loadData, which reads the id to pick the rows; it also makes replies
    // still on their way for the old book fail the check in loadFromAPI.
    m_bookId = book.bookid;
    startTask(loadData());
}

void ChooseCategorySheetWidget::resolveShownBook()
{
    if (!m_options.bookSwitching || m_shownBook)
        return;
    const DbResult<std::optional<Book>> found =
        BookDao().findByUserAndId(m_bookId, AccountManager::instance().userId());
    // A failed read is only logged: the label keeps its general text and the categories still
    // load, as they depend on m_bookId alone.
    if (!found.ok()) {
        qWarning() << "category chooser: the book could not be read:" << found.error();
        return;
    }
    if (found.value())
        setShownBook(*found.value());
}

void ChooseCategorySheetWidget::setShownBook(const std::optional<Book>& book)
{
    m_shownBook = book;
    // The label exists only once the action's widget is built; until then storing the book is
    // enough, as the builder asks bookActionText itself.
    if (m_bookLabel)
        m_bookLabel->setText(bookActionText());
}

void ChooseCategorySheetWidget::startFirstLoad()
{
    // Done before the base class starts loading, so the book is known by the time a category can
    // be chosen.
    resolveShownBook();
    AbsListSheetState<Category>::startFirstLoad();
}

QCoro::Task<std::optional<ChooseCategorySheetWidget::Items>> ChooseCategorySheetWidget::loadFromDB()
{
    co_return filter(Presenter().loadList(m_bookId, m_options.kind), m_options.excludedIds, m_options.depth);
}

// An empty list asks the server just like a missing one. As loadFromDB filters its rows, a table
// whose rows are all excluded counts as empty too.
QCoro::Task<bool> ChooseCategorySheetWidget::needRefresh(std::optional<Items> local)
{
    // No stamp here: rows the table holds are enough for a chooser.
    co_return !local || local->isEmpty();
}

QCoro::Task<std::optional<ChooseCategorySheetWidget::Items>> ChooseCategorySheetWidget::loadFromAPI()
{
    QPointer<ChooseCategorySheetWidget> self(this);
    // Book and kind are copied before the wait, since the sheet may be closed or show another book
    // when the coroutine resumes. After the wait, members are reached only through the guarded
    // pointer.
    const qint64 bookId = m_bookId;
    const int kind = m_options.kind;
    // The presenter lives in this frame: its task refers to it until it ends.
    const ManagePresenter presenter;
    QCoro::Task<ManagePresenter::Lists> task = presenter.refresh(bookId, kind);
    const ManagePresenter::Lists lists = co_await std::move(task);
    // A reply for a book the user has switched away from is not shown.
    if (!self || self->m_bookId != bookId)
        co_return std::nullopt;
    // The reply holds both kinds; spending takes the first list and any other kind the second.
    co_return filter(kind == Category::kTypeSpend ? lists.first : lists.second, self->m_options.excludedIds,
                     self->m_options.depth);
}

QWidget* ChooseCategorySheetWidget::buildItem(const Category& item, int)
{
    QPointer<ChooseCategorySheetWidget> self(this);
    return buildCategoryItemForChooseSheet(
        item,
        [self](const Category& category) {
            // The book is handed over only when switching is on; otherwise the receiver gets no
            // book, even if it knows which one it asked for.
            if (self && self->m_options.onChoose)
                self->m_options.onChoose(category,
                                         self->m_options.bookSwitching ? self->m_shownBook : std::nullopt);
        },
        list()->viewport());
}

QList<ActionItem> ChooseCategorySheetWidget::buildActions()
{
    // Without book switching there is no action, so no label is ever created for setShownBook to
    // update.
    if (!m_options.bookSwitching)
        return {};
    ActionItem action;
    action.semanticsLabel = S::title_choose_book();
    action.onTap = [this] { openBookChooser(); };
    action.child = [this](QWidget* parent) -> QWidget* {
        auto* box = new QWidget(parent);
        box->setObjectName(QStringLiteral("ChooseCategoryBookAction"));
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        auto* label = new PlainLabel(bookActionText(), box);
        label->setObjectName(QStringLiteral("ChooseCategoryBookName"));
        row->addWidget(label);
        row->addWidget(buildArrowIndicator(std::nullopt, box));
        // Remembered so that setShownBook can change the text in place when another book is
        // chosen.
        m_bookLabel = label;
        return box;
    };
    return {action};
}

} // namespace zv
