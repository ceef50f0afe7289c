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
    : AbsListSheetState<Book>(key, sheetParams(options), std::nullopt, parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("ChooseBookSheet"));
}

std::optional<QList<Book>> ChooseBookSheet::visibleBooks(const QString& userId)
{
    const DbResult<QList<Book>> all = BookDao().listByUser(userId);
    if (!all.ok()) {
        qWarning() << "book chooser: the books could not be read:" << all.error();
        return std::nullopt;
    }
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

QCoro::Task<std::optional<ChooseBookSheet::Items>> ChooseBookSheet::loadFromDB()
{
    co_return visibleBooks(AccountManager::instance().userId());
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
    row.selected = m_options.selectedBookId == item.bookid;
    auto* w = new SimpleOptionRow(row, list()->viewport());
    w->setOnTap([this, item] {
        if (m_options.onChoose)
            m_options.onChoose(item);
    });
    return w;
}

} // namespace zv
