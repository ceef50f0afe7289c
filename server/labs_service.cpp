/*
 * Answers two web paths, which the constructor registers with the router: a fixed currency list
 * and a feedback post. A post passes through the checks of `handleFeedback` in order, and the
 * first that fails gives the answer. An accepted one goes to the store, if there is one, and then
 * to `m_feedback`, which the constructor fills from the same rows. The router's callback points at
 * this object, so the object must outlive the requests.
 */
#include "server/labs_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace zv::server {

namespace {

const QString kFeedbackKind = QStringLiteral("feedback");

const QStringList& feedbackRequired()
{
    static const QStringList names = {QStringLiteral("clientInfo"), QStringLiteral("clientVersion"),
                                      QStringLiteral("os"), QStringLiteral("customInfo"),
                                      QStringLiteral("content")};
    return names;
}

const QStringList& feedbackProfile()
{
    static const QStringList names = {QStringLiteral("nickname"), QStringLiteral("avatar"),
                                      QStringLiteral("openid")};
    return names;
}

ServerReply refuseFeedback(int status, const char* why)
{
    return ServerReply::raw(status, QByteArray(why));
}

} // namespace

LabsService::LabsService(RequestRouter& server) : m_store(server.store())
{
    if (m_store) {
        // A row holds the members, not the bytes that came in, so after a restart `body` is their
        // compact JSON text and may differ from the post in spacing and member order.
        for (const ServerStore::Row& row : m_store->rows(kFeedbackKind))
            m_feedback.append({QJsonDocument(row.body).toJson(QJsonDocument::Compact), row.body});
    }
    server.setOpenPath(currencyListPath(), [](const ServerRequest& r) {
        if (r.method != QLatin1String("GET"))
            return refuseFeedback(405, "GET only");
        const QJsonArray list = {QJsonObject{{QStringLiteral("symbol"), QStringLiteral("CNY")}},
                                 QJsonObject{{QStringLiteral("symbol"), QStringLiteral("USD")}}};
        return ServerReply::ok(QJsonObject{{QStringLiteral("list"), list}});
    });
    server.setOpenPath(feedbackPath(), [this](const ServerRequest& r) { return handleFeedback(r); });
}

ServerReply LabsService::handleFeedback(const ServerRequest& r)
{
    if (r.method != QLatin1String("POST"))
        return refuseFeedback(405, "POST only");
    // A prefix is enough: "application/json; charset=utf-8" passes too. The refusals from here to
    // the profile check count in `m_refused`; a wrong method does not.
    if (!r.header("content-type").toLower().startsWith("application/json")) {
        ++m_refused;
        return refuseFeedback(415, "a JSON body is expected");
    }
    if (r.body.size() > kMaxBodyBytes) {
        ++m_refused;
        return refuseFeedback(400, "body too large");
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        ++m_refused;
        return refuseFeedback(400, "not a JSON object");
    }
    const QJsonObject members = doc.object();
    for (auto it = members.constBegin(); it != members.constEnd(); ++it) {
        if (!it.value().isString()) {
            ++m_refused;
            return refuseFeedback(400, "every member is a text");
        }
    }
    for (const QString& name : feedbackRequired()) {
        if (!members.contains(name)) {
            ++m_refused;
            return refuseFeedback(400, "a required member is missing");
        }
    }
    const QString content = members.value(QStringLiteral("content")).toString();
    // The length is of the untrimmed text in UTF-16 units, so most emoji take two of the 2,000.
    if (content.trimmed().isEmpty() || content.size() > kMaxContentChars) {
        ++m_refused;
        return refuseFeedback(400, "content empty or too long");
    }
    qsizetype profile = 0;
    for (const QString& name : feedbackProfile())
        profile += members.contains(name) ? 1 : 0;
    // Passes with 0 members, or with 3 and an openid that is not empty; a nickname and avatar
    // alone make 2 and are refused.
    if (profile != 0 && (profile != feedbackProfile().size() ||
                         members.value(QStringLiteral("openid")).toString().isEmpty())) {
        ++m_refused;
        return refuseFeedback(400, "incomplete or malformed profile");
    }
    if (m_failStatus != 0)
        return refuseFeedback(m_failStatus, "failed");
    // Stored before it is listed: after a failed write the list is unchanged and the next post
    // tries the same number. With 3 posts loaded, the next key is "4".
    if (m_store && !m_store->put(kFeedbackKind, members.value(QStringLiteral("openid")).toString(),
                                 QString::number(m_feedback.size() + 1), members))
        return refuseFeedback(500, "storage failure, nothing was saved");
    m_feedback.append({r.body, members});
    return ServerReply::okWithoutData();
}

} // namespace zv::server
