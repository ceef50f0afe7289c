/*
 * Reads the icon catalogue from the table and renews it from the server. Database errors are
 * logged here and do not reach the caller as errors.
 */
#include "ui/category/category_icon_presenter.h"

#include "db/category_icon_dao.h"
#include "net/api/category_api.h"

#include <QDebug>

namespace zv {

QList<CategoryIcon> CategoryIconPresenter::getAll() const
{
    const DbResult<QList<CategoryIcon>> read = CategoryIconDao().getAll();
    if (!read) {
        qWarning().noquote() << "icon catalogue not read:" << read.error();
        return {};
    }
    return read.value();
}

QCoro::Task<std::optional<QList<CategoryIcon>>> CategoryIconPresenter::refresh() const
{
    const APIResult result = co_await CategoryAPI().iconList();
    if (result.ec != 200)
        co_return std::nullopt;
    const auto icons = result.dataAs<QList<CategoryIcon>>();
    // A failed write is just logged: the fetched list is still returned, so the screen can show it
    // while the table lags behind.
    const DbResult<void> saved = CategoryIconDao().saveNewList(icons);
    if (!saved)
        qWarning().noquote() << "icon catalogue not stored:" << saved.error();
    co_return icons;
}

} // namespace zv
