#pragma once

#include "net/api_result.h"
#include "support/api_test_fixture.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QTest>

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

/// One data row per case, named after it; the test function reads the index.
inline void addApiCaseRows(const QList<ApiCase>& cases)
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(qPrintable(cases.at(i).name)) << i;
}

/// Queues the case's reply for its action, makes the call and checks what
/// the server received (accepted, path, fields) and the parsed result.
inline void runApiCase(ApiTestFixture& fixture, const ApiCase& c)
{
    const QStringList parts = c.path.split('/');
    fixture.server.setReply(parts.at(0), parts.at(1), server::ServerReply::ok(c.reply));
    const APIResult result = QCoro::waitFor(c.call());
    const server::ServerRequest sent = fixture.server.lastRequest();
    QCOMPARE(sent.rejection, QString());
    QCOMPARE(sent.path, c.path);
    QCOMPARE(callFields(sent.fields), c.fields);
    QCOMPARE(result.ec, std::optional<int>(200));
    c.check(result);
}

} // namespace zv::test
