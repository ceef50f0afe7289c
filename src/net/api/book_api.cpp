/*
 * Builds the requests for books, their members and invite codes, and returns the task of posting
 * each. Most start from `book`, which fixes the controller; the cover, clearing and merging calls
 * use `request` directly because they belong to other controllers. Calls whose reply has to bring
 * a book go through `RequiredRecord`, which is given the name "v", and the others post directly.
 * Local books are not changed here, so the caller has to apply the outcome.
 */
#include "net/api/book_api.h"

#include "net/api/json_text.h"
#include "net/api/required_record.h"
#include "net/common_request.h"
#include "net/parser/book_list_parsers.h"
#include "net/parser/book_parser.h"
#include "net/parser/empty_parser.h"
#include "net/parser/string_list_parser.h"
#include "net/parser/string_value_parser.h"

namespace zv {

namespace {

// Takes the controller as an argument because the calls here are spread over "book", "settings"
// and "data".
CommonRequest request(const QString& controller, const QString& action, std::shared_ptr<AbsParser> parser)
{
    CommonRequest r;
    r.path(controller, action);
    r.parser = std::move(parser);
    return r;
}

CommonRequest book(const QString& action, std::shared_ptr<AbsParser> parser)
{
    return request(QStringLiteral("book"), action, std::move(parser));
}

} // namespace

// The visibility filter travels in the request's type field and is not checked here.
QCoro::Task<APIResult> BookAPI::list(const QString& userId, int visibility) const
{
    CommonRequest r = book(QStringLiteral("list"), std::make_shared<BookListParser>());
    r.userId(userId).type(visibility);
    return r.post();
}

QCoro::Task<APIResult> BookAPI::submit(const QString& userId, const BookSubmitForm& form) const
{
    CommonRequest r = book(QStringLiteral("submit"), std::make_shared<BookParser>());
    r.userId(userId).value(jsonText(form.toJson()));
    return RequiredRecord::post(std::move(r), QStringLiteral("v"));
}

// The source book's id goes in as the value, not through `bookId` as in most calls here. The reply
// must hold a book, or the call does not count as successful.
QCoro::Task<APIResult> BookAPI::copy(const QString& userId, qint64 bookId) const
{
    CommonRequest r = book(QStringLiteral("copy"), std::make_shared<BookParser>());
    r.userId(userId).value(bookId);
    return RequiredRecord::post(std::move(r), QStringLiteral("v"));
}

QCoro::Task<APIResult> BookAPI::deleteBook(const QString& userId, qint64 bookId) const
{
    CommonRequest r = book(QStringLiteral("delete"), std::make_shared<EmptyParser>());
    r.userId(userId).bookId(bookId);
    return r.post();
}

QCoro::Task<APIResult> BookAPI::changeVisible(const QString& userId, qint64 bookId) const
{
    CommonRequest r = book(QStringLiteral("visible"), std::make_shared<EmptyParser>());
    r.userId(userId).bookId(bookId);
    return r.post();
}

QCoro::Task<APIResult> BookAPI::members(const QString& userId, qint64 bookId) const
{
    CommonRequest r = book(QStringLiteral("members"), std::make_shared<BookMemberListParser>());
    r.userId(userId).bookId(bookId);
    return r.post();
}

// Two users are involved: `userId` is the one making the call, and `memberUserId`, sent as the
// value, is the one who leaves the book. Swapping them would name the wrong member.
QCoro::Task<APIResult> BookAPI::removeMember(const QString& userId, qint64 bookId,
                                             const QString& memberUserId) const
{
    CommonRequest r = book(QStringLiteral("quit"), std::make_shared<EmptyParser>());
    r.userId(userId).bookId(bookId).value(memberUserId);
    return r.post();
}

QCoro::Task<APIResult> BookAPI::getInviteCode(const QString& userId, qint64 bookId) const
{
    CommonRequest r = book(QStringLiteral("invitecode"), std::make_shared<StringValueParser>());
    r.userId(userId).bookId(bookId);
    return r.post();
}

// Only looks the book up by its code; joining is the separate `joinBookByCode`, which takes the
// same two arguments.
QCoro::Task<APIResult> BookAPI::getBookInfoByCode(const QString& userId, const QString& code) const
{
    CommonRequest r = book(QStringLiteral("infobycode"), std::make_shared<BookParser>());
    r.userId(userId).value(code);
    return RequiredRecord::post(std::move(r), QStringLiteral("v"));
}

QCoro::Task<APIResult> BookAPI::joinBookByCode(const QString& userId, const QString& code) const
{
    CommonRequest r = book(QStringLiteral("addbycode"), std::make_shared<BookParser>());
    r.userId(userId).value(code);
    return RequiredRecord::post(std::move(r), QStringLiteral("v"));
}

QCoro::Task<APIResult> BookAPI::typeList() const
{
    return book(QStringLiteral("typeList"), std::make_shared<BookTypeListParser>()).post();
}

// Needs no user id, like `typeList`, and yields a list of strings.
QCoro::Task<APIResult> BookAPI::coverList() const
{
    return request(QStringLiteral("settings"), QStringLiteral("headimages"),
                   std::make_shared<StringListParser>())
        .post();
}

// Both bounds are sent just as given, with no check that start comes before end, so the caller
// must pass them in the right order.
QCoro::Task<APIResult> BookAPI::clearBook(const QString& userId, qint64 bookId, qint64 start,
                                          qint64 end) const
{
    CommonRequest r =
        request(QStringLiteral("data"), QStringLiteral("clearbook"), std::make_shared<EmptyParser>());
    r.userId(userId).bookId(bookId).param(QStringLiteral("start"), start).param(QStringLiteral("end"), end);
    return r.post();
}

QCoro::Task<APIResult> BookAPI::migrateBook(const QString& userId, qint64 sourceBookId,
                                            qint64 targetBookId) const
{
    CommonRequest r =
        request(QStringLiteral("data"), QStringLiteral("mergebook"), std::make_shared<EmptyParser>());
    // The source goes in as the book id and the target as the data id. Both are plain `qint64`, so
    // the compiler would not notice a swap, which would reverse the direction of the merge.
    r.userId(userId).bookId(sourceBookId).dataId(targetBookId).silent();
    return r.post();
}

} // namespace zv
