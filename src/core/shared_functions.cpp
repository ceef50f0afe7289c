/*
 * Small helpers used across the application: record ids, refresh stamps, text checks, lenient
 * number reading, clipboard and link opening. Most keep no state; generateId remembers the tails
 * given out in the current millisecond. isExpired and recordExpire belong together and must be
 * called with the same key and the same userKV, or the stamp is looked up in the wrong place.
 */
#include "core/shared_functions.h"

#include "core/clipboard.h"
#include "core/clock.h"
#include "core/kv.h"
#include "core/kv_type_error.h"
#include "core/package_utils.h"
#include "core/toast.h"
#include "core/url_opener.h"
#include "i18n/s.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QSet>
#include <QUrl>
#include <QUuid>

#include <cmath>
#include <limits>

namespace zv {

qint64 generateId()
{
    // Records made in one millisecond (a repayment and its interest, bills
    // stored together) must not share an id: the second row would replace
    // the first, and a bill would be lost without a word.
    constexpr qint64 kTails = 100000;
    // The lock covers the clock reading as well as the set, so threads cannot mix up which
    // millisecond the set belongs to.
    static QMutex mutex;
    static qint64 lastMs = -1;
    static QSet<qint64> given;
    const QMutexLocker lock(&mutex);
    const qint64 ms = Clock::instance().nowMs();
    if (ms != lastMs) {
        lastMs = ms;
        given.clear();
    }
    qint64 tail = 0;
    do {
        // kTails is both the lowest tail and the number of tails: 100000 plus 0 to 99999 always
        // has six digits.
        tail = kTails + QRandomGenerator::global()->bounded(kTails);
    } while (given.contains(tail) && given.size() < kTails);
    given.insert(tail);
    // Six decimal places make room for the tail: 1700000000000 ms and tail 123456 give
    // 1700000000000123456.
    return ms * 1000000 + tail;
}

bool isExpired(const QString& key, qint64 intervalMs, bool userKV)
{
    // containsKey needs the full per-user key, while the getters below take the short one.
    const bool present = KV::containsKey(userKV ? KV::userKey(key) : key);
    if (!present)
        return true;
    qint64 stamp = 0;
    try {
        stamp = userKV ? KV::getUserInt(key) : KV::getSysInt(key);
    } catch (const KvTypeError& e) {
        // A stamp of another kind cannot say when the data was fetched: fetch again.
        qWarning() << e.what();
        return true;
    }
    // Strictly more: with stamp 1000 and interval 500, the data is still fresh at 1500 and expired
    // at 1501.
    return Clock::instance().nowMs() - stamp > intervalMs;
}

void recordExpire(const QString& key, bool userKV)
{
    const qint64 now = Clock::instance().nowMs();
    if (userKV)
        KV::saveUserInt(key, now);
    else
        KV::saveSysInt(key, now);
}

QString md5_encode(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

bool strEquals(const std::optional<QString>& a, const std::optional<QString>& b)
{
    // Two missing texts do not count as equal.
    if (!a || !b)
        return false;
    return *a == *b;
}

bool textIsEmpty(const std::optional<QString>& text)
{
    return !text || text->trimmed().isEmpty();
}

QString getCategoryFirstChar(const QString& name)
{
    if (name.isEmpty()) {
        qDebug() << "getCategoryFirstChar: empty name";
        return QStringLiteral("-");
    }
    // A character outside the basic plane, such as an emoji, takes two UTF-16 units; cutting after
    // one would leave half a pair.
    const int len = (name.size() >= 2 && name.at(0).isHighSurrogate() && name.at(1).isLowSurrogate()) ? 2 : 1;
    return name.left(len);
}

void copyToClipboard(const std::optional<QString>& text, const std::optional<QString>& toastMsg)
{
    if (!text || text->isEmpty())
        return;
    Clipboard::instance().setText(*text);
    // Only a missing message gets the default; an empty one is passed on as it is.
    toast(toastMsg ? *toastMsg : S::common_copied());
}

qint64 parseInt(const QJsonValue& value, qint64 defaultValue)
{
    switch (value.type()) {
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Integers keep every digit (ids of 19 digits do not survive a double).
        const qint64 exact = value.toInteger(std::numeric_limits<qint64>::min());
        // The minimum doubles as the "not an integer" answer, so the second test lets a real
        // minimum through. For 2.7 both tests fail and the code below truncates it to 2.
        if (exact != std::numeric_limits<qint64>::min() || d == double(exact))
            return exact;
        // The limit lies just under 2^63 (about 9.22e18), beyond which the cast would be
        // undefined.
        if (!std::isfinite(d) || d >= 9.2e18 || d <= -9.2e18) {
            qDebug() << "parseInt: out of range" << d;
            return defaultValue;
        }
        return qint64(std::trunc(d));
    }
    case QJsonValue::String: {
        bool ok = false;
        // Unlike a JSON number, a text with a fraction is not truncated: " 42 " gives 42, "2.7"
        // the default.
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return n;
        qDebug() << "parseInt: not an integer:" << value.toString();
        return defaultValue;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return defaultValue;
    default:
        qDebug() << "parseInt: not an integer:" << value;
        return defaultValue;
    }
}

QString getFileName(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // A path ending in "/" gives an empty name.
    return slash < 0 ? path : path.mid(slash + 1);
}

QString getFileName(const QFileInfo& file)
{
    return getFileName(file.filePath());
}

QString _generateUploadFileKey(const QString& prefix)
{
    return prefix + QUuid::createUuid().toString(QUuid::Id128);
}

bool openUrl(const QString& url, bool beautyUrl)
{
    const QString address = beautyUrl ? PackageUtils::beautyWebUrl(url) : url;
    const QUrl qurl(address);
    // Checked on the final address, after the parameters were added, so what is tested is what
    // gets opened.
    if (!UrlOpener::mayOpen(qurl)) {
        qDebug().noquote() << "=====could not open link url=" + address << "(not allowed)";
        return false;
    }
    UrlOpener& opener = UrlOpener::instance();
    if (!opener.canOpen(qurl))
        return false;
    qDebug().noquote() << "openUrl=" + address;
    if (!opener.open(qurl)) {
        qDebug().noquote() << "=====could not open link url=" + address;
        return false;
    }
    return true;
}

} // namespace zv
