#pragma once

#include "model/asset.h"
#include "model/book_member.h"
#include "model/category.h"

#include <QString>

namespace zv {

/// What a single-item statistics page is about: one category (with its
/// second-level categories), one member of a shared book, or one account.
struct SingleStatItem
{
    enum class Kind
    {
        Category,
        Member,
        Asset,
    };

    Kind kind = Kind::Category;
    Category category{};
    BookMember member{-1, QString()};
    Asset asset{};

    static SingleStatItem ofCategory(const Category& category);
    static SingleStatItem ofMember(const BookMember& member);
    static SingleStatItem ofAsset(const Asset& asset);

    bool isCategory() const { return kind == Kind::Category; }
    /// The first title line: the kind's title, "-" and the item's name.
    QString titleLine() const;
};

} // namespace zv
