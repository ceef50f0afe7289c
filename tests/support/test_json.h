#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace zv::test {

/// Parses a JSON object written with single quotes in place of double ones:
/// `jsonObject("{'id':1,'name':'x'}")`. Raw string literals holding JSON trip
/// up moc's lexer in test files, single quotes do not. An object that does
/// not parse gives an empty object.
inline QJsonObject jsonObject(QString text)
{
    return QJsonDocument::fromJson(text.replace(QLatin1Char('\''), QLatin1Char('"')).toUtf8()).object();
}

} // namespace zv::test
