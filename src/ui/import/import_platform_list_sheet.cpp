/*
 * Shows the import platforms fetched from the server, one tappable row each. The local load yields
 * nothing and a refresh is always requested, so the rows come from the API call made for the
 * current user. Each row then reports its platform through the callback given at construction.
 */
#include "ui/import/import_platform_list_sheet.h"

#include "net/account_manager.h"
#include "net/api/import_api.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/sheet/simple_option_row.h"

namespace zv {

namespace {

// Wraps the title in a parameter object, because the base class needs it inside the initialiser
// list.
AbsListSheetWidget::Params importPlatformSheetParams(const QString& title)
{
    AbsListSheetWidget::Params p;
    p.title = title;
    return p;
}

} // namespace

ImportPlatformListSheet::ImportPlatformListSheet(Key key, const QString& title,
                                                 std::function<void(const ImportPlatform&)> onChoose,
                                                 std::optional<QList<ImportPlatform>> data, QWidget* parent)
    : AbsListSheetState<ImportPlatform>(key, importPlatformSheetParams(title), std::move(data), parent),
      m_onChoose(std::move(onChoose))
{
    setObjectName(QStringLiteral("ImportPlatformListSheet"));
}

QCoro::Task<std::optional<ImportPlatformListSheet::Items>> ImportPlatformListSheet::loadFromDB()
{
    co_return std::nullopt;
}

QCoro::Task<bool> ImportPlatformListSheet::needRefresh(std::optional<Items>)
{
    co_return true;
}

QCoro::Task<std::optional<ImportPlatformListSheet::Items>> ImportPlatformListSheet::loadFromAPI()
{
    QCoro::Task<APIResult> task = ImportAPI().platforms(AccountManager::instance().userId());
    const APIResult result = co_await std::move(task);
    // A failed call and an empty local load both give nullopt, which differs from a successful but
    // empty list.
    if (!result.isSuccess())
        co_return std::nullopt;
    co_return result.dataAs<QList<ImportPlatform>>();
}

QWidget* ImportPlatformListSheet::buildItem(const ImportPlatform& item, int index)
{
    SimpleOptionRow::Row row;
    row.text = item.name.value_or(QString());
    // A missing icon and an empty icon string both leave the row's icon unset.
    if (item.icon && !item.icon->isEmpty())
        row.icon = *item.icon;
    row.iconSize = kIconSize;
    auto* w = new SimpleOptionRow(row, list()->viewport());
    w->setObjectName(QStringLiteral("importPlatform_%1").arg(index));
    // The platform is captured by value, so the tap does not depend on the reference passed to
    // this method.
    w->setOnTap([this, item] {
        if (m_onChoose)
            m_onChoose(item);
    });
    return w;
}

} // namespace zv
