/*
 * Builds the category requests: each method fills a fresh request with its fields, picks the
 * parser for the reply and posts it. Calls whose caller needs a record back go through
 * RequiredRecord; lists and calls without data post directly. Optional parent, category and
 * replacement ids pass through ifPositive, so callers can use 0 or a negative number for none.
 */
#include "net/api/category_api.h"

#include "net/api/json_text.h"
#include "net/api/required_record.h"
#include "net/common_request.h"
#include "net/parser/category_parsers.h"
#include "net/parser/delete_category_check_result_parser.h"
#include "net/parser/empty_parser.h"

#include <QJsonArray>

namespace zv {

namespace {

const QString kCtrl = QStringLiteral("category");
const QString kParentId = QStringLiteral("parentid");

// The optional ids go out only when they name a record.
std::optional<qint64> ifPositive(qint64 id)
{
    // For example 12 stays 12, while 0 and -1 become empty and the field is left out.
    return id > 0 ? std::optional(id) : std::nullopt;
}

} // namespace

QString CategoryAPI::localOwnerId(const QString& userId)
{
    // The same fixed id on every signed-out call lets rows stored under it be found again.
    return userId.isEmpty() ? QStringLiteral("u10001") : userId;
}

QCoro::Task<APIResult> CategoryAPI::list(const QString& userId, qint64 bookId, int type) const
{
    CommonRequest r;
    r.path(kCtrl, QStringLiteral("listv2")).userId(userId).bookId(bookId);
    // Type -1 adds no field; any other value, 0 included, is sent as it is.
    if (type != -1)
        r.type(type);
    r.parser = std::make_shared<CateListParser>();
    return r.post();
}

QCoro::Task<APIResult> CategoryAPI::submit(const QString& userId, std::optional<qint64> bookId,
                                           qint64 parentId, qint64 categoryId, const QString& name,
                                           const std::optional<QString>& icon, int type) const
{
    CommonRequest r;
    r.path(kCtrl, QStringLiteral("submitv2")).userId(userId).value(name.trimmed()).type(type);
    // The two ids choose the case: category 0 with parent 5 sends only "parentid", for a new
    // sub-category; category 8 with parent 0 sends only "did", for an edit without a parent.
    r.param(QStringLiteral("icon"), icon)
        .param(QStringLiteral("bookid"), bookId)
        .dataId(ifPositive(categoryId))
        .param(kParentId, ifPositive(parentId));
    r.parser = std::make_shared<CategoryParser>();
    return RequiredRecord::post(r, QStringLiteral("category"));
}

QCoro::Task<APIResult> CategoryAPI::submitMultiple(const QString& userId, std::optional<qint64> bookId,
                                                   qint64 parentId, const QList<CategoryIcon>& icons,
                                                   int type) const
{
    QJsonArray chosen;
    for (const CategoryIcon& icon : icons) {
        // Group rows are dropped here, so callers may pass the list as picked; a list of groups
        // alone sends an empty array.
        if (!icon.isGroup())
            chosen.append(icon.toJson());
    }
    CommonRequest r;
    r.path(kCtrl, QStringLiteral("submitmultiple")).userId(userId).value(jsonText(chosen)).type(type);
    r.param(QStringLiteral("bookid"), bookId).param(kParentId, ifPositive(parentId));
    r.parser = std::make_shared<CateListParser>();
    return r.post();
}

QCoro::Task<APIResult> CategoryAPI::deleteCheck(const QString& userId, qint64 categoryId) const
{
    CommonRequest r;
    r.path(kCtrl, QStringLiteral("deletecheckv2")).userId(userId).dataId(categoryId);
    r.parser = std::make_shared<DeleteCategoryCheckResultParser>();
    return RequiredRecord::post(r, QStringLiteral("check result"));
}

QCoro::Task<APIResult> CategoryAPI::deleteCategory(const QString& userId, qint64 categoryId,
                                                   qint64 newCategoryId) const
{
    CommonRequest r;
    r.path(kCtrl, QStringLiteral("deletev2")).userId(userId).dataId(categoryId);
    // A new category of 0 sends no "newcateid" at all rather than a zero id.
    r.param(QStringLiteral("newcateid"), ifPositive(newCategoryId));
    r.parser = std::make_shared<EmptyParser>();
    return r.post();
}

QCoro::Task<APIResult> CategoryAPI::changeLevel(const QString& userId, qint64 categoryId,
                                                qint64 parentId) const
{
    CommonRequest r;
    r.path(kCtrl, QStringLiteral("changelevel")).userId(userId).dataId(categoryId);
    r.param(kParentId, ifPositive(parentId));
    r.parser = std::make_shared<CategoryParser>();
    return RequiredRecord::post(r, QStringLiteral("category"));
}

QCoro::Task<APIResult> CategoryAPI::moveSubCategory(const QString& userId, qint64 categoryId,
                                                    qint64 parentId) const
{
    CommonRequest r;
    // The parent goes out unfiltered, unlike in changeLevel: a move needs a real parent id from
    // the caller.
    r.path(kCtrl, QStringLiteral("movesubcate")).userId(userId).dataId(categoryId).param(kParentId, parentId);
    r.parser = std::make_shared<CategoryParser>();
    return RequiredRecord::post(r, QStringLiteral("category"));
}

QCoro::Task<APIResult> CategoryAPI::reorder(const QString& userId, const QString& orderText) const
{
    CommonRequest r;
    // The caller has already turned the ids into JSON text; it is passed on unchanged.
    r.path(kCtrl, QStringLiteral("reorder2")).userId(userId).value(orderText);
    r.parser = std::make_shared<EmptyParser>();
    return r.post();
}

QCoro::Task<APIResult> CategoryAPI::iconList() const
{
    CommonRequest r;
    r.path(kCtrl, QStringLiteral("iconlist"));
    r.parser = std::make_shared<CateIconListParser>();
    return r.post();
}

} // namespace zv
