#pragma once

#include "server/request_router.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace zv::server {

/// The two plain web addresses the labs and help screens reach, answered
/// without the API envelope's signature (a browser-like client calls them):
///
/// - GET "clientweb/currencylist": the public currency list that the proxy
///   test fetches; any other method gets HTTP 405.
/// - POST "feedback/post": the native feedback form. The body must be one
///   JSON object (content type application/json, at most 64 KiB) whose
///   members are all texts; "clientInfo", "clientVersion", "os",
///   "customInfo" and a non-blank "content" of at most 2,000 characters are
///   required; "nickname", "avatar" and "openid" come all three or not at
///   all, with a non-empty "openid". A refused post is answered with
///   HTTP 400 (405 for another method, 415 for another content type) and
///   kept nowhere; an accepted one is recorded (and kept in the store).
class LabsService final
{
public:
    explicit LabsService(RequestRouter& server);
    Q_DISABLE_COPY_MOVE(LabsService)

    static QString currencyListPath() { return QStringLiteral("clientweb/currencylist"); }
    static QString feedbackPath() { return QStringLiteral("feedback/post"); }
    static constexpr qsizetype kMaxContentChars = 2000;
    static constexpr qsizetype kMaxBodyBytes = 64 * 1024;

    /// One accepted feedback post: the body as it came and its members.
    struct Feedback
    {
        QByteArray body;
        QJsonObject members;
    };
    const QList<Feedback>& feedback() const { return m_feedback; }
    /// How many posts were refused by the checks.
    int refusedCount() const { return m_refused; }
    /// Answers the next feedback posts with this HTTP status (0: normally).
    void failFeedbackWith(int httpStatus) { m_failStatus = httpStatus; }

private:
    ServerReply handleFeedback(const ServerRequest& request);

    ServerStore* m_store = nullptr;
    QList<Feedback> m_feedback;
    int m_refused = 0;
    int m_failStatus = 0;
};

} // namespace zv::server
