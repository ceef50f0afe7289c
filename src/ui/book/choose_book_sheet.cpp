#include "ui/book/choose_book_sheet.h"

#include "db/book_dao.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/sheet/simple_option_row.h"

#include <QDebug>

namespace zv {

namespace {

AbsListSheetWidget::Params sheetParams(const ChooseBookSheet::Options& options)
{
    AbsListSheetWidget::Params p;
    p.title = options.title;
    return p;
}

} // namespace

ChooseBookSheet::ChooseBookSheet(Key key, Options options, QWidget* parent)
    : AbsListSheetState<Book>(key, sheetParams(options), std::nullopt, parent), m_options(std::move(options)),
      m_selected(m_options.presetIds)
{
    setObjectName(QStringLiteral("ChooseBookSheet"));
}

std::optional<QList<Book>> ChooseBookSheet::visibleBooks(const QString& userId, bool allVisibilities)
{
    const DbResult<QList<Book>> all = BookDao().listByUser(userId);
    if (!all.ok()) {
        qWarning() << "book chooser: the books could not be read:" << all.error();
        return std::nullopt;
    }
    if (allVisibilities)
        return all.value();
    QList<Book> shown;
    for (const Book& book : all.value()) {
        if (book.visible == 1)
            shown.append(book);
    }
    return shown;
}

QWidget* ChooseBookSheet::rowAt(int index) const
{
    return list()->rowWidget(index);
}

QList<Book> ChooseBookSheet::selectAll()
{
    bool all = true;
    for (const Book& book : items())
        all = all && m_selected.contains(book.bookid);
    m_selected.clear();
    if (!all) {
        for (const Book& book : items())
            m_selected.append(book.bookid);
    }
    rebuild();
    return selectedBooks();
}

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
    return m_options.multiple ? m_selected.contains(bookId) : m_options.selectedBookId == bookId;
}

QCoro::Task<std::optional<ChooseBookSheet::Items>> ChooseBookSheet::loadFromDB()
{
    co_return visibleBooks(AccountManager::instance().userId(), m_options.allVisibilities);
}

QCoro::Task<bool> ChooseBookSheet::needRefresh(std::optional<Items>)
{
    // The book list is refreshed by the book pages; the chooser shows what is stored.
    co_return false;
}

QCoro::Task<std::optional<ChooseBookSheet::Items>> ChooseBookSheet::loadFromAPI()
{
    co_return std::nullopt;
}

QWidget* ChooseBookSheet::buildItem(const Book& item, int)
{
    SimpleOptionRow::Row row;
    row.text = item.name.value_or(S::book());
    row.selected = isSelected(item.bookid);
    auto* w = new SimpleOptionRow(row, list()->viewport());
    w->setOnTap([this, item] { onTap(item); });
    return w;
}

QList<ActionItem> ChooseBookSheet::buildActions()
{
    return m_options.actions ? m_options.actions(*this) : QList<ActionItem>{};
}

void ChooseBookSheet::onTap(const Book& book)
{
    if (m_options.multiple) {
        if (!m_selected.removeOne(book.bookid))
            m_selected.append(book.bookid);
        // The rows go with deleteLater, so the tapped row may be replaced here.
        rebuild();
    }
    if (m_options.onChoose)
        m_options.onChoose(book);
}

} // namespace zv
