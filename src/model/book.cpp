/*
 * Converts a book from and to JSON, makes the default book, and answers who may use a book and
 * which cover it shows. `fromJson` reads through a `JsonReader`, which is told of each problem and
 * whose `finish` gives the result. The role checks compare user ids with the book's `userid` and
 * `memberId`. The cover checks go through `getCover`, so they see the default cover where none is
 * set.
 */
#include "model/book.h"

#include "core/api_configs.h"
#include "core/core_hooks.h"
#include "core/responsive.h"
#include "core/server_host_config.h"
#include "core/user_api_configs.h"
#include "i18n/s.h"
#include "model/json_read.h"
#include "model/json_utils.h"

#include <QSizeF>

namespace zv {

namespace {

QString orNull(const std::optional<QString>& s)
{
    return s ? *s : QStringLiteral("null");
}

} // namespace

QString Book::DEFAULT_COVER()
{
    return ServerHostConfig::getResUrl(QStringLiteral("headerimages2/default_cover.jpg!headerimages2"));
}

QString Book::CUSTOM_COVER_BG()
{
    return ServerHostConfig::getResUrl(QStringLiteral("custom_book_cover.jpg!headerimages2"));
}

ReadResult<Book> Book::fromJson(const QJsonObject& json)
{
    JsonReader r(json, "Book");
    // `bookid` and `userid` are read without a fallback; the fields after them have a default or
    // may be null.
    const qint64 bookid = r.integer(QStringLiteral("bookid"));
    Book b(bookid, r.text(QStringLiteral("userid")));
    b.name = r.textOrNull(QStringLiteral("name"));
    b.cover = r.textOrNull(QStringLiteral("cover"));
    b.createtime = r.integerOr(QStringLiteral("createtime"), 0);
    b.sort = r.int32OrNull(QStringLiteral("sort"));
    b.type = r.int32OrNull(QStringLiteral("type"));
    // Absent values of `visible` and `membercount` become 1, as in `newDefaultBook`.
    b.visible = r.int32Or(QStringLiteral("visible"), 1);
    b.membercount = r.int32Or(QStringLiteral("membercount"), 1);
    b.typeName = r.textOrNull(QStringLiteral("typename"));
    b.memberId = r.textOrNull(QStringLiteral("memberid"));
    if (const auto config = r.nested(QStringLiteral("config"))) {
        auto c = BookConfig::fromJson(*config);
        // The error has to be passed on before the next line moves the result out.
        r.failWith(QStringLiteral("config"), c);
        b.config = std::move(c).optional();
    }
    // Without the key, `members` stays as the constructor left it; a key whose list reads as none
    // gives an empty list.
    if (r.has(QStringLiteral("members"))) {
        const auto list = r.listOrNull(QStringLiteral("members"));
        QList<BookMember> members;
        for (const QJsonValue& e : list.value_or(QJsonArray())) {
            // Null entries are skipped, but any other entry that is not an object, or a member
            // that cannot be read, is reported and ends the loop.
            if (e.isNull())
                continue;
            if (!e.isObject()) {
                r.fail(QStringLiteral("members"),
                       QStringLiteral("entries must be objects, found %1").arg(json::kindName(e)));
                break;
            }
            auto m = BookMember::fromJson(e.toObject());
            if (!m.ok()) {
                r.fail(QStringLiteral("members"), m.error());
                break;
            }
            members << std::move(*m);
        }
        b.members = std::move(members);
    }
    return r.finish(std::move(b));
}

QJsonObject Book::toJson() const
{
    const std::optional<QJsonObject> configJson = config ? config->toJson() : std::nullopt;
    // The config is written as JSON text inside a string, and as the text "null" when there is
    // none. The members are not written, so they do not survive a round trip.
    return QJsonObject{
        {QStringLiteral("bookid"), bookid},
        {QStringLiteral("userid"), userid},
        {QStringLiteral("name"), json::fromText(name)},
        {QStringLiteral("cover"), json::fromText(cover)},
        {QStringLiteral("createtime"), createtime},
        {QStringLiteral("sort"), json::fromInteger(sort)},
        {QStringLiteral("type"), json::fromInteger(type)},
        {QStringLiteral("visible"), visible},
        {QStringLiteral("membercount"), membercount},
        {QStringLiteral("typename"), json::fromText(typeName)},
        {QStringLiteral("memberid"), json::fromText(memberId)},
        {QStringLiteral("config"), configJson ? json::toText(*configJson) : QStringLiteral("null")},
    };
}

Book Book::newDefaultBook()
{
    Book b(kDefaultBookId, CoreHooks::userId());
    b.visible = 1;
    b.membercount = 1;
    b.cover = UserApiConfigs::getHeaderImg(DEFAULT_COVER());
    b.name = S::book_default_name();
    b.typeName = S::book_type_richang();
    return b;
}

bool Book::isOwner() const
{
    return CoreHooks::userId() == userid;
}

bool Book::isMember() const
{
    // The owner is never a member, even if `memberId` holds the same id; `canUser` accepts both
    // roles.
    if (isOwner())
        return false;
    return memberId && CoreHooks::userId() == *memberId;
}

bool Book::canUser(const QString& userId) const
{
    return userid == userId || (memberId && *memberId == userId);
}

bool Book::isBookOwner(const QString& userId) const
{
    return userid == userId;
}

QString Book::getCover() const
{
    // A null and an empty cover are treated alike.
    if (cover && !cover->isEmpty())
        return *cover;
    return DEFAULT_COVER();
}

bool Book::isPureCover() const
{
    // The two dash values pass through `getCover` unchanged and are not image addresses, so ask
    // here before loading the cover as an image.
    const QString c = getCover();
    return c == QLatin1String("--") || c == QLatin1String("-");
}

QString Book::buildCoverImageUrl(const QString& key)
{
    // Host and key are joined as they stand; a slash between them has to come from one of the two.
    return ApiConfigs::getCoverImageHost() + key + QStringLiteral("!headimages");
}

double Book::getBookRatio(const QSizeF& window, int columns)
{
    // Any column count other than 1 gives 2.0 whatever the window; a single column gives 4.0 in
    // landscape and about 2.48 otherwise.
    if (columns != 1)
        return 2.0;
    return Responsive::isLandscape(window) ? 4.0 : 347.0 / 140.0;
}

QString Book::toString() const
{
    // One `arg` call with all four strings fills the places in a single pass, so a book name that
    // contains %3 is printed as it is. That form takes strings only, hence the conversion of
    // `bookid`.
    return QStringLiteral("bookid=%1; name=%2; config=%3; cover=%4")
        .arg(QString::number(bookid), orNull(name), orNull(config ? config->range : std::nullopt),
             orNull(cover));
}

} // namespace zv
