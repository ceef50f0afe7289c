/*
 * Fills in the loading steps of the list sheet for the kinds of book and builds its rows. An empty
 * optional from either loader means failure, which is different from an empty list. The expiry
 * stamp links needRefresh(), which reads it, with loadFromAPI(), which writes it.
 */
#include "ui/book/type/choose_book_type_sheet.h"

#include "core/shared_functions.h"
#include "db/book_type_dao.h"
#include "net/api/book_api.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/sheet/simple_option_row.h"

#include <QDebug>
#include <QPointer>

namespace zv {

namespace {

// A function, so that the parameters can be made inside the constructor's initialiser list.
AbsListSheetWidget::Params sheetParams(const QString& title)
{
    AbsListSheetWidget::Params p;
    p.title = title;
    return p;
}

} // namespace

ChooseBookTypeSheet::ChooseBookTypeSheet(Key key, QString title,
                                         std::function<void(const BookType&)> onChoose, QWidget* parent)
    : AbsListSheetState<BookType>(key, sheetParams(title), std::nullopt, parent),
      m_onChoose(std::move(onChoose))
{
    setObjectName(QStringLiteral("ChooseBookTypeSheet"));
}

QWidget* ChooseBookTypeSheet::rowAt(int index) const
{
    return list()->rowWidget(index);
}

QCoro::Task<std::optional<ChooseBookTypeSheet::Items>> ChooseBookTypeSheet::loadFromDB()
{
    const DbResult<QList<BookType>> types = BookTypeDao().listAll();
    if (!types) {
        qWarning().noquote() << "ChooseBookTypeSheet: kinds not read:" << types.error();
        co_return std::nullopt;
    }
    co_return types.value();
}

QCoro::Task<bool> ChooseBookTypeSheet::needRefresh(std::optional<Items> local)
{
    // A failed read counts like an empty table. The stamp is looked at only when there are local
    // rows to show.
    co_return !local || local->isEmpty() || isExpired(QString::fromLatin1(kRefreshKey), kRefreshIntervalMs);
}

QCoro::Task<std::optional<ChooseBookTypeSheet::Items>> ChooseBookTypeSheet::loadFromAPI()
{
    QCoro::Task<APIResult> call = BookAPI().typeList();
    const APIResult result = co_await std::move(call);
    if (!result.isSuccess())
        co_return std::nullopt;
    const QList<BookType> types = result.dataAs<QList<BookType>>();
    // Insert or replace by kind: kinds the server no longer lists stay, as
    // books made with them still name them.
    if (const DbResult<void> saved = BookTypeDao().saveAll(types); !saved)
        qWarning().noquote() << "ChooseBookTypeSheet: kinds not stored:" << saved.error();
    // Reached only after a successful answer: a failed call leaves the old stamp, so the next
    // needRefresh() is not held back by it.
    recordExpire(QString::fromLatin1(kRefreshKey));
    co_return types;
}

QWidget* ChooseBookTypeSheet::buildItem(const BookType& item, int)
{
    SimpleOptionRow::Row row;
    row.text = item.name.value_or(QString());
    row.description = item.desc.value_or(QString());
    // Without an icon address the row keeps its default icon value.
    if (item.icon && !item.icon->isEmpty())
        row.icon = *item.icon;
    row.iconSize = 32;
    auto* w = new SimpleOptionRow(row, list()->viewport());
    QPointer<ChooseBookTypeSheet> self(this);
    // The item is captured by value, so the tap does not depend on the list it came from, and the
    // guarded pointer covers a row that outlives the sheet.
    w->setOnTap([self, item] {
        if (self && self->m_onChoose)
            self->m_onChoose(item);
    });
    return w;
}

} // namespace zv
