#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>

namespace zv::server {

/// Compact JSON text of the service's records and answers, byte for byte
/// what `QJsonDocument::toJson(QJsonDocument::Compact)` writes, in a fraction
/// of its time: an import writes a record per bill and answers pages of
/// hundreds of bills, and Qt's writer made a string and a byte array for
/// every key, text and number on the way.
class JsonText final
{
public:
    static QByteArray compact(const QJsonObject& object);
    static QByteArray compact(const QJsonArray& array);
    /// Appends the text to `out`.
    static void append(QByteArray& out, const QJsonObject& object);
    static void append(QByteArray& out, const QJsonArray& array);
    static void append(QByteArray& out, const QJsonValue& value);
};

} // namespace zv::server
