#pragma once

#include "model/ibean.h"
#include "model/read_result.h"

#include <QList>
#include <QString>
#include <optional>

namespace zv {

/// An income or spending category of a book, two levels deep: a top-level
/// category (level 1, parent -1) may hold second-level ones in `subList`.
class Category final : public IBean
{
public:
    static constexpr int kTypeSpend = 0;
    static constexpr int kTypeIncome = 1;

    std::optional<qint64> id;
    std::optional<QString> name;
    int type = kTypeSpend;
    std::optional<int> sort;
    std::optional<QString> icon;   // address of the icon image
    std::optional<QString> userid; // owner
    std::optional<int> editable = 1; // 1: the user may delete it; other values: built in
    std::optional<qint64> parentid = -1;
    std::optional<int> level = 1;
    std::optional<QList<Category>> subList; // read from "sublist", never written
    std::optional<qint64> bookId = -1;

    Category() = default;
    Category(std::optional<QString> name, int type) : name(std::move(name)), type(type) {}

    /// None for an empty object and for one without the key "id"; otherwise
    /// the category. Fails on a value of the wrong kind, a missing or null
    /// "type", a "bookid" text that is not an integer or a "sublist" that is
    /// not a list.
    static ReadResult<Category> fromJson(const QJsonObject& json);

    /// "id", "name", "type", "sort", "icon", "userid", "parentid", "editable",
    /// "level", "bookid", nulls included, no "sublist"; also the row form.
    QJsonObject toJson() const override;

    /// Number of second-level categories of a top-level one; 0 for others.
    int getSubListCount() const;

    /// One line for debug output.
    QString toString() const;
};

} // namespace zv
