#pragma once

#include "server/request_router.h"

#include <QHash>
#include <QList>
#include <QQueue>

namespace zv::test {

/// The service's router as the tests drive it: the same checks and handlers,
/// on a free port of 127.0.0.1, with what only tests need on top.
///
/// An action is answered by the next scripted reply queued for it, else by
/// its handler, else by its canned reply, else with HTTP 404. Every request
/// received, refused ones included, is kept in a log in order.
class TestServer final : public server::RequestRouter
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TestServer)

public:
    explicit TestServer(QObject* parent = nullptr);
    ~TestServer() override;

    /// Starts listening for HTTPS with a self-signed certificate no client
    /// trusts (for the checks that certificate errors are never ignored).
    bool startTls();
    using RequestRouter::setCheckSignature;

    /// A book id no test made belongs to the first signed-in caller that
    /// names it ("bookid"), as the device's books the page tests start from
    /// would belong to their user on a real service. Off for the tests of
    /// the access rule itself.
    bool booksOfFirstCaller = false;

    /// The reply for every call of the action.
    void setReply(const QString& controller, const QString& action, const server::ServerReply& reply);
    /// A reply for the next call of the action only; queued replies are used in order.
    void enqueueReply(const QString& controller, const QString& action, const server::ServerReply& reply);

    /// Every request received, in order, refused ones included.
    const QList<server::ServerRequest>& requests() const { return m_log; }
    QList<server::ServerRequest> requestsTo(const QString& path) const;
    /// The last request; an empty one when none came.
    server::ServerRequest lastRequest() const;
    int requestCount() const { return m_log.size(); }
    void clearLog() { m_log.clear(); }

protected:
    server::ServerReply route(const server::ServerRequest& request) override;
    void answered(const server::ServerRequest& request, const server::ServerReply& reply) override;

private:
    QHash<QString, server::ServerReply> m_canned;
    QHash<QString, QQueue<server::ServerReply>> m_scripted;
    QList<server::ServerRequest> m_log;
};

} // namespace zv::test
