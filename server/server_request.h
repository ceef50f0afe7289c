#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace zv::server {

/// One request as the service received it: the decoded form fields in
/// their order, the headers in their order, and who the server took the
/// caller to be. Kept in the server's request log.
struct ServerRequest
{
    QString method;
    QString path; // without the leading "/", e.g. "asset/delete"
    /// The query of the address, without "?"; empty when there is none.
    QString query;
    QString controller;
    QString action;
    QList<QPair<QByteArray, QByteArray>> headers;
    QList<QPair<QString, QString>> fields;
    QByteArray body;
    /// The user the "utoken" header belongs to; empty for an anonymous call.
    QString userId;
    /// Why the server refused the request before any handler saw it; empty when it passed.
    QString rejection;
    /// The client's address, which the limits on refused requests and guessing go by.
    QString client;
    /// The request's number within the router's run (for a reply that comes later).
    quint64 serial = 0;

    bool hasHeader(const QByteArray& name) const;
    /// The value of a header (names compared without regard to case); empty when absent.
    QByteArray header(const QByteArray& name) const;
    QList<QByteArray> headerNames() const;

    bool hasField(const QString& name) const;
    QString field(const QString& name) const;
    QStringList fieldNames() const;
};

} // namespace zv::server
