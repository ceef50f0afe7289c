#include "model/filter/base_filter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace zv {

namespace {

// A JSON string literal, escaped the way the JSON writer escapes it.
QString quoted(const QString& text)
{
    const QByteArray list = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // "[\"...\"]" without the brackets.
    return QString::fromUtf8(list.mid(1, list.size() - 2));
}

} // namespace

QString detail::filterParamsText(const QList<std::pair<QString, QString>>& entries)
{
    // QJsonObject sorts its keys; the server parameter keeps the callers' order.
    QList<std::pair<QString, QString>> ordered;
    for (const auto& e : entries) {
        auto it =
            std::find_if(ordered.begin(), ordered.end(), [&e](const auto& o) { return o.first == e.first; });
        if (it != ordered.end())
            it->second = e.second;
        else
            ordered.append(e);
    }
    QString out = QStringLiteral("{");
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        out += quoted(ordered[i].first) + QLatin1Char(':') + quoted(ordered[i].second);
    }
    out += QLatin1Char('}');
    return out;
}

} // namespace zv
