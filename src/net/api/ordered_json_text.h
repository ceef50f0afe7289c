#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace zv {

/// The compact JSON text of an object with its keys in the given order
/// (QJsonObject itself sorts them): the listed keys first, then any other
/// key in QJsonObject's order, so nothing is dropped. A nested object under
/// a key of `nested` is written in that key's order too. Every key and
/// value is written by QJsonDocument, so escaping stays Qt's.
QString orderedJsonText(const QJsonObject& object, const QStringList& order,
                        const QHash<QString, QStringList>& nested = {});

} // namespace zv
