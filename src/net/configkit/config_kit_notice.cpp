/*
 * Reads a notice, decides whether it may show and keeps its show count in device-wide key-value
 * storage. isEnable() only compares the stored count with the limit; it does not raise it. The
 * caller has to call markShow(), or the limit is never reached.
 */
#include "net/configkit/config_kit_notice.h"

#include "core/clock.h"
#include "core/kv.h"
#include "core/kv_type_error.h"
#include "model/json_read.h"

#include <QDebug>

namespace zv {

ReadResult<ConfigKitNotice> ConfigKitNotice::fromJson(const QJsonObject& json)
{
    // Tests presence only: a key holding null passes here and is left to the reader below.
    for (const char* key : {"noticeId", "title", "content", "startTime", "endTime"}) {
        if (!json.contains(QLatin1String(key)))
            return ReadResult<ConfigKitNotice>::none();
    }
    JsonReader r(json, "ConfigKitNotice");
    ConfigKitNotice n;
    n.noticeId = r.text(QStringLiteral("noticeId"));
    n.title = r.text(QStringLiteral("title"));
    n.content = r.text(QStringLiteral("content"));
    n.startTime = r.integer(QStringLiteral("startTime"));
    n.endTime = r.integer(QStringLiteral("endTime"));
    n.readRange(r);
    n.maxShowCount = r.integerOr(QStringLiteral("maxShowCount"), 1);
    n.gotoTitle = r.textOrNull(QStringLiteral("gotoTitle"));
    n.gotoUrl = r.textOrNull(QStringLiteral("gotoUrl"));
    return r.finish(std::move(n));
}

bool ConfigKitNotice::isEnable(qint64 buildNumber) const
{
    if (!inRange(buildNumber))
        return false;
    const qint64 now = Clock::instance().nowSec();
    if (now < startTime || now > endTime)
        return false;
    // With a limit of 1, count 0 passes and one markShow() later 1 < 1 refuses. A limit of 0 never
    // shows.
    return showCount() < maxShowCount;
}

void ConfigKitNotice::markShow() const
{
    // An unreadable count is taken as 0, so the value saved after it is 1.
    KV::saveSysInt(getShowCountKey(), showCount() + 1);
}

QString ConfigKitNotice::getShowCountKey() const
{
    return QStringLiteral("configkit_notice_count_") + noticeId;
}

qint64 ConfigKitNotice::showCount() const
{
    try {
        return KV::getSysInt(getShowCountKey(), 0);
    } catch (const KvTypeError& e) {
        qWarning() << e.what();
        return 0;
    }
}

} // namespace zv
