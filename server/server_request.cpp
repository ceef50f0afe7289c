/*
 * Answers lookups by scanning the header and field lists from the front, so the first entry wins
 * when a name repeats. Header names match in any case, field names only exactly.
 */
#include "server/server_request.h"

#include <QStringList>

namespace zv::server {

bool ServerRequest::hasHeader(const QByteArray& name) const
{
    for (const auto& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray ServerRequest::header(const QByteArray& name) const
{
    for (const auto& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    // Empty also for a header sent without a value; `hasHeader` tells the two apart.
    return {};
}

QList<QByteArray> ServerRequest::headerNames() const
{
    QList<QByteArray> names;
    for (const auto& h : headers)
        names << h.first;
    return names;
}

bool ServerRequest::hasField(const QString& name) const
{
    for (const auto& f : fields) {
        if (f.first == name)
            return true;
    }
    return false;
}

QString ServerRequest::field(const QString& name) const
{
    for (const auto& f : fields) {
        if (f.first == name)
            return f.second;
    }
    return {};
}

QStringList ServerRequest::fieldNames() const
{
    // Repeats stay: fields a, b, a give three names.
    QStringList names;
    for (const auto& f : fields)
        names << f.first;
    return names;
}

} // namespace zv::server
