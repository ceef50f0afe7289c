/*
 * Builds user log entries and converts them to and from JSON. The factories for single operations
 * each fold their details into one message text and hand it with a tag to newLog, which adds the
 * id, the user and the time. Ids are checked against one process-wide atomic value, so they stay
 * distinct even when several threads ask at once. Nothing is stored here: a factory only returns
 * the entry.
 */
#include "model/user_log.h"

#include "core/clock.h"
#include "core/core_hooks.h"
#include "core/date_utils.h"
#include "core/image_host_config.h"
#include "model/book.h"
#include "model/filter/date_filter.h"
#include "model/json_read.h"
#include "model/json_utils.h"
#include "model/number_text.h"

#include <QRandomGenerator>
#include <atomic>

namespace zv {

namespace {

const QString kNull = QStringLiteral("null");

QString orNull(const std::optional<QString>& s)
{
    return s ? *s : kNull;
}

QString boolText(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

// The last id handed out in this run. An id is never below or equal to it,
// so neither a burst of entries in one millisecond nor a clock that steps
// back makes two entries share an id (and a table write replace an entry).
std::atomic<qint64> g_lastLogId{0};

// The milliseconds are shifted by six decimal digits, which a random number from 100000 to 199999
// fills: 1700000000000 gives an id between 1700000000000100000 and 1700000000000199999. When that
// is not above the last id, last + 1 is taken, so after a clock step back the leading digits no
// longer match the entry's time.
qint64 nextLogId(qint64 nowMs)
{
    const qint64 candidate = nowMs * 1000000 + 100000 + QRandomGenerator::global()->bounded(100000);
    qint64 last = g_lastLogId.load();
    qint64 id = 0;
    // A failed exchange reloads last with the value another thread stored, so the id has to be
    // chosen again inside the loop.
    do {
        id = candidate > last ? candidate : last + 1;
    } while (!g_lastLogId.compare_exchange_weak(last, id));
    return id;
}

} // namespace

ReadResult<UserLog> UserLog::fromJson(const QJsonObject& json)
{
    JsonReader r(json, "UserLog");
    UserLog log;
    log.logid = r.integer(QStringLiteral("logid"));
    log.userid = r.textOrNull(QStringLiteral("userid"));
    log.time = r.integer(QStringLiteral("time"));
    log.tag = r.textOrNull(QStringLiteral("tag"));
    log.message = r.text(QStringLiteral("message"));
    return r.finish(std::move(log));
}

QJsonObject UserLog::toJson() const
{
    // An id from nextLogId is far above 2^53, so it goes in as a qint64; passed through a double
    // it would lose its last digits.
    return QJsonObject{
        {QStringLiteral("logid"), logid},     {QStringLiteral("userid"), json::fromText(userid)},
        {QStringLiteral("time"), time},       {QStringLiteral("tag"), json::fromText(tag)},
        {QStringLiteral("message"), message},
    };
}

UserLog UserLog::newLog(const std::optional<QString>& tag, const QString& message)
{
    // The clock is read once so that the id and the time field start from the same millisecond.
    const qint64 now = Clock::instance().nowMs();
    UserLog log;
    log.logid = nextLogId(now);
    log.userid = CoreHooks::userId();
    log.time = now;
    log.tag = tag;
    log.message = message;
    return log;
}

UserLog UserLog::newDeleteAssetLog(const std::optional<QString>& name, qint64 assetId, double money)
{
    // A missing name is written as the word null: asset 12 without a name starts
    // "name=null;id=ass12".
    return newLog(QStringLiteral("AssetDelete"), QStringLiteral("name=") + orNull(name) +
                                                     QStringLiteral(";id=ass") + QString::number(assetId) +
                                                     QStringLiteral(";money=") + shortestDoubleText(money));
}

UserLog UserLog::newAssetDiffLog(const std::optional<QString>& name, qint64 assetId, double oldValue,
                                 double newValue, bool generateDiffBill)
{
    return newLog(QStringLiteral("AssetDiff"),
                  QStringLiteral("name=") + orNull(name) + QStringLiteral(";id=ass") +
                      QString::number(assetId) + QStringLiteral(";oldValue=") + shortestDoubleText(oldValue) +
                      QStringLiteral(";newValue=") + shortestDoubleText(newValue) +
                      QStringLiteral(";generateDiffBill=") + boolText(generateDiffBill));
}

UserLog UserLog::newClearBudgetLog(const Book* book, const DateFilter* filter)
{
    // A missing book and a book without a name both come out as null.
    return newLog(QStringLiteral("ClearBudget"),
                  QStringLiteral("book=") + orNull(book ? book->name : std::nullopt) +
                      QStringLiteral(",date=") + (filter ? filter->getValue() : kNull));
}

UserLog UserLog::newClearBookLog(const Book* book, qint64 startInSec, qint64 endInSec)
{
    // Without a book the text begins "book=null;id=bkknull"; the id prefix stays.
    return newLog(QStringLiteral("ClearBook"),
                  QStringLiteral("book=") + orNull(book ? book->name : std::nullopt) +
                      QStringLiteral(";id=bkk") + (book ? QString::number(book->bookid) : kNull) +
                      QStringLiteral(";start=") + time2DateTime(startInSec) + QStringLiteral(";end=") +
                      time2DateTime(endInSec));
}

UserLog UserLog::newSwitchLocation(const std::optional<QString>& newMark)
{
    return newSwitchLocation(ImageHostConfig::getLocationConfig(), newMark);
}

UserLog UserLog::newSwitchLocation(const QString& oldMark, const std::optional<QString>& newMark)
{
    // Only a missing new mark becomes Empty; a mark that is an empty text leaves nothing after
    // "new=".
    return newLog(QStringLiteral("SwitchLocation"), QStringLiteral("old=") + oldMark +
                                                        QStringLiteral(";new=") +
                                                        newMark.value_or(QStringLiteral("Empty")));
}

UserLog UserLog::newAvatarLog(const std::optional<QString>& oldAvatar,
                              const std::optional<QString>& newAvatar)
{
    return newLog(QStringLiteral("ChangeAvatar"),
                  QStringLiteral("old=") + orNull(oldAvatar) + QStringLiteral("\r\n") + orNull(newAvatar));
}

} // namespace zv
