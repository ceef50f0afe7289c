#pragma once

#include "model/category_icon.h"
#include "net/api_result.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

namespace zv {

/// Server calls of the "category" controller: a book's two-level category
/// tree and the icon catalogue. Stateless; the callers store the replies.
/// Calls that hand back a saved category fail (code -1) on a success reply
/// without one, so no caller writes an empty category.
class CategoryAPI final
{
public:
    /// The user id under which category rows are kept locally: the user's
    /// id, or "u10001" while nobody is signed in.
    static QString localOwnerId(const QString& userId);

    /// `category/listv2`: "t" only for a type other than -1 (both types). `QList<Category>`.
    QCoro::Task<APIResult> list(const QString& userId, qint64 bookId, int type) const;
    /// `category/submitv2`: the trimmed name; "did" only when editing (id above
    /// 0), "parentid" only for a sub-category (above 0). The saved `Category`.
    QCoro::Task<APIResult> submit(const QString& userId, std::optional<qint64> bookId, qint64 parentId,
                                  qint64 categoryId, const QString& name, const std::optional<QString>& icon,
                                  int type) const;
    /// `category/submitmultiple`: one category per chosen icon (group rows
    /// are not icons and are left out). `QList<Category>`; "repeats" stays in `json`.
    QCoro::Task<APIResult> submitMultiple(const QString& userId, std::optional<qint64> bookId,
                                          qint64 parentId, const QList<CategoryIcon>& icons, int type) const;
    /// `category/deletecheckv2`: a `DeleteCategoryCheckResult`.
    QCoro::Task<APIResult> deleteCheck(const QString& userId, qint64 categoryId) const;
    /// `category/deletev2`: "newcateid" only when above 0. No data.
    QCoro::Task<APIResult> deleteCategory(const QString& userId, qint64 categoryId,
                                          qint64 newCategoryId) const;
    /// `category/changelevel`: without a parent (not above 0) the category
    /// becomes a top-level one. The changed `Category`.
    QCoro::Task<APIResult> changeLevel(const QString& userId, qint64 categoryId, qint64 parentId) const;
    /// `category/movesubcate`: the moved `Category`.
    QCoro::Task<APIResult> moveSubCategory(const QString& userId, qint64 categoryId, qint64 parentId) const;
    /// `category/reorder2`: "v" the JSON text of the ids in their new order. No data.
    QCoro::Task<APIResult> reorder(const QString& userId, const QString& orderText) const;
    /// `category/iconlist`: no fields. `QList<CategoryIcon>`.
    QCoro::Task<APIResult> iconList() const;
};

} // namespace zv
