/*
 * Builds callbacks that unpack a refusal nested in the message of code 8888 and pass its text to
 * the matching handler. Returning true tells the caller that the refusal was taken over; false
 * leaves it alone.
 */
#include "net/api_request_helper.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

namespace zv {

AbsRequest::ErrorCallback ApiRequestHelper::buildOnRequestErrorMultiple(const QList<Entry>& entries)
{
    // The entries are captured by value, so the callback may outlive the caller's list.
    return [entries](std::optional<int> code, const std::optional<QString>& message) {
        if (code != 8888)
            return false;
        if (!message) {
            qDebug() << "nested refusal without a message";
            return false;
        }
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(message->toUtf8(), &error);
        // Reading before the error check is harmless: a failed parse gives an empty object and
        // undefined values.
        const QJsonObject inner = doc.object();
        const QJsonValue codeValue = inner.value(QStringLiteral("code"));
        const QJsonValue msgValue = inner.value(QStringLiteral("msg"));
        // For a fraction such as 1.5, toInt gives 0, the comparison fails and the code is
        // rejected; 40005 equals its integer form and passes.
        const bool integralCode = codeValue.isDouble() && codeValue.toDouble() == double(codeValue.toInt());
        if (error.error != QJsonParseError::NoError || !doc.isObject() || !integralCode ||
            !(msgValue.isString() || msgValue.isNull() || msgValue.isUndefined())) {
            qDebug() << "nested refusal not readable:" << error.errorString();
            return false;
        }
        // A null or absent "msg" is well formed, so it is declined without the log line above.
        if (!msgValue.isString())
            return false;
        const int nested = codeValue.toInt();
        for (const Entry& entry : entries) {
            // An entry without a code never matches, since an empty optional differs from every
            // int.
            if (entry.first == nested) {
                // An entry without a handler still claims the refusal, which silences it.
                if (entry.second)
                    entry.second(msgValue.toString());
                return true;
            }
        }
        return false;
    };
}

AbsRequest::ErrorCallback
ApiRequestHelper::buildOnRequestErrorWithExtraMsg(std::optional<int> code,
                                                  std::function<void(const QString&)> handler)
{
    return buildOnRequestErrorMultiple({Entry{code, std::move(handler)}});
}

} // namespace zv
