/*
 * Unwraps the object under "v" for the model's reader and logs why a book was refused.
 */
#include "net/parser/book_parser.h"

#include "model/book.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcBookParser, "zv.net.parser")

namespace zv {

QVariant BookParser::parseFromJson(const QJsonValue& payload) const
{
    // A null payload reads as an empty object, so "v" is undefined and fails the next test.
    const QJsonValue v = payload.toObject().value(QStringLiteral("v"));
    if (!v.isObject())
        return QVariant();
    auto book = Book::fromJson(v.toObject());
    if (!book.hasValue()) {
        qCDebug(lcBookParser) << "book unreadable:" << book.error();
        return QVariant();
    }
    return QVariant::fromValue(*book);
}

} // namespace zv
