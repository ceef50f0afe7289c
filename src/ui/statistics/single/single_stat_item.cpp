/*
 * Builds the tagged value that tells a statistics page what it is about, and its title. Each
 * factory sets kind together with the one matching field and leaves the others at their defaults,
 * so readers must check kind before they use category, member or asset.
 */
#include "ui/statistics/single/single_stat_item.h"

#include "i18n/s.h"

namespace zv {

SingleStatItem SingleStatItem::ofCategory(const Category& category)
{
    SingleStatItem item;
    item.kind = Kind::Category;
    item.category = category;
    return item;
}

SingleStatItem SingleStatItem::ofMember(const BookMember& member)
{
    SingleStatItem item;
    item.kind = Kind::Member;
    item.member = member;
    return item;
}

SingleStatItem SingleStatItem::ofAsset(const Asset& asset)
{
    SingleStatItem item;
    item.kind = Kind::Asset;
    item.asset = asset;
    return item;
}

QString SingleStatItem::titleLine() const
{
    const QString dash = QStringLiteral("-");
    switch (kind) {
    case Kind::Category:
        return S::category() + dash + category.name.value_or(QString());
    case Kind::Member:
        return S::book_member_stat_title() + dash + member.name.value_or(QString());
    case Kind::Asset:
        return S::asset__stat_title() + dash + asset.name;
    }
    // Reached only if kind holds a value outside the enum.
    return QString();
}

} // namespace zv
