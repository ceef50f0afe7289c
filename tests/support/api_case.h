#pragma once

#include "net/api_result.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace zv::test {

/// One row of an API group's table test: the call, the path and form fields
/// the server must receive (the envelope's "fr" aside), the reply data and
/// a check of the parsed result.
struct ApiCase
{
    QString name;
    std::function<QCoro::Task<APIResult>()> call;
    QString path;
    QList<QPair<QString, QString>> fields;
    QJsonObject reply;
    std::function<void(const APIResult&)> check;
};

/// The fields as the server received them, without the envelope's "fr".
inline QList<QPair<QString, QString>> callFields(const QList<QPair<QString, QString>>& received)
{
    QList<QPair<QString, QString>> out;
    for (const auto& f : received) {
        if (f.first != QLatin1String("fr"))
            out.append(f);
    }
    return out;
}

} // namespace zv::test
