/*
 * Builds the import requests. A file is submitted by its key and comes back as a pack, whose id
 * then goes to confirmResult to accept or cancel it; packs and deletePack work on past imports.
 * Submitting and confirming share postRequired, the others post with the default time-out.
 */
#include "net/api/import_api.h"

#include "net/api/required_record.h"
#include "net/common_request.h"
#include "net/parser/empty_parser.h"
#include "net/parser/import_parsers.h"

namespace zv {

namespace {

const QString kCtrl = QStringLiteral("import");

// Both arguments are taken by value: the coroutine frame holds its own copies while it waits, so
// they outlive the locals of the method that called it.
QCoro::Task<APIResult> postRequired(CommonRequest request, QString what)
{
    co_return RequiredRecord::require(co_await request.post(ImportAPI::kParseTimeOutSec), what);
}

} // namespace

QCoro::Task<APIResult> ImportAPI::platforms(const QString& userId) const
{
    CommonRequest r;
    r.path(kCtrl, QStringLiteral("platforms")).userId(userId);
    r.parser = std::make_shared<ImportPlatformListParser>();
    return r.post();
}

QCoro::Task<APIResult> ImportAPI::submit(const QString& userId, qint64 bookId, const QString& fileKey,
                                         const QString& fileName, qint64 platformId, qint64 assetId,
                                         AbsRequest::ErrorCallback onError) const
{
    CommonRequest r;
    r.path(kCtrl, QStringLiteral("submitfile")).userId(userId).bookId(bookId).value(fileKey);
    r.param(QStringLiteral("pt"), platformId).param(QStringLiteral("filename"), fileName);
    // No asset, meaning 0 or less, leaves the field out, while a book id of -1 is still sent.
    if (assetId > 0)
        r.param(QStringLiteral("assetid"), assetId);
    r.parser = std::make_shared<ImportPackParser>();
    // onError is this method's own copy, so it can be moved into the request.
    r.onRequestError = std::move(onError);
    return postRequired(r, QStringLiteral("pack"));
}

QCoro::Task<APIResult> ImportAPI::confirmResult(const QString& userId, qint64 packId, bool confirm) const
{
    CommonRequest r;
    r.path(kCtrl, QStringLiteral("confirmresult"))
        .userId(userId)
        .value(confirm ? QStringLiteral("true") : QStringLiteral("false"))
        .dataId(packId);
    r.parser = std::make_shared<ImportResultParser>();
    return postRequired(r, QStringLiteral("import result"));
}

QCoro::Task<APIResult> ImportAPI::packs(const QString& userId) const
{
    CommonRequest r;
    r.path(kCtrl, QStringLiteral("packs")).userId(userId);
    r.parser = std::make_shared<ImportPackListParser>();
    return r.post();
}

QCoro::Task<APIResult> ImportAPI::deletePack(const QString& userId, qint64 packId) const
{
    CommonRequest r;
    r.path(kCtrl, QStringLiteral("deletepack")).userId(userId).dataId(packId);
    r.parser = std::make_shared<EmptyParser>();
    return r.post();
}

} // namespace zv
