#pragma once

#include "model/book_config.h"
#include "model/book_member.h"
#include "model/ibean.h"
#include "model/read_result.h"

#include <QList>
#include <QString>
#include <optional>

class QSizeF;

namespace zv {

/// A ledger: every bill belongs to one. Books come from the server's book
/// list and are cached in the book table; the device always has a local
/// default book with id -1 that needs no server (`newDefaultBook`).
class Book final : public IBean
{
public:
    /// Id of the local default book.
    static constexpr qint64 kDefaultBookId = -1;

    qint64 bookid = kDefaultBookId;
    QString userid; // owner; empty for a default book made while signed out
    std::optional<QString> name;
    std::optional<QString> cover; // image address; "-" or "--": a plain cover
    qint64 createtime = 0;        // epoch seconds
    std::optional<int> sort = 0;
    std::optional<int> type; // BookType::type
    int visible = 1;         // 1 shown in the book lists, 0 hidden
    int membercount = 1;     // people in the book, the owner included
    std::optional<QString> typeName;
    /// The signed-in user's id when the user is a member (not the owner).
    std::optional<QString> memberId;
    std::optional<BookConfig> config;
    std::optional<QList<BookMember>> members; // read from "members", never written

    Book() = default;
    Book(qint64 bookid, QString userid) : bookid(bookid), userid(std::move(userid)) {}

    /// The cover of a book without one of its own (a photo on the resource host).
    static QString DEFAULT_COVER();
    /// The background drawn behind a custom cover.
    static QString CUSTOM_COVER_BG();

    /// "bookid" must be an integer and "userid" a text; "config" may be an
    /// object or its JSON text (the text "null": no configuration);
    /// "members", when present, a list of members or null. Absent keys take
    /// the defaults above except "sort" (null); a value of another kind fails.
    static ReadResult<Book> fromJson(const QJsonObject& json);
    /// Every key but "members"; "config" always as JSON text ("null" without
    /// an option). Also the row of the book table.
    QJsonObject toJson() const override;

    /// The local default book of the signed-in user (or of nobody); its name
    /// and kind are texts of the current language.
    static Book newDefaultBook();

    /// Whether the signed-in user (the empty id while signed out) owns the book.
    bool isOwner() const;
    /// Whether the signed-in user is a member other than the owner.
    bool isMember() const;
    /// Whether the user owns the book or is its member.
    bool canUser(const QString& userId) const;
    bool isBookOwner(const QString& userId) const;

    /// `cover`, or DEFAULT_COVER when it is missing or empty.
    QString getCover() const;
    /// Whether the book is drawn without a cover image.
    bool isPureCover() const;
    /// The address of a cover the user uploaded under `key`.
    static QString buildCoverImageUrl(const QString& key);
    /// Width-to-height ratio of a book card in a grid of `columns` columns.
    static double getBookRatio(const QSizeF& window, int columns);

    /// One line for debug output.
    QString toString() const;
};

} // namespace zv
