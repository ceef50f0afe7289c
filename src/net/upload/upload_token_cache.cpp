/*
 * Answers token requests from the settings store while the stored token is fresh, and from the
 * server otherwise. The first caller to miss registers its fetch under the suffix before it first
 * waits, so later callers find it and wait for the same outcome, which may be nothing. Each
 * successful request rewrites the stored time and token that the next freshness check reads.
 */
#include "net/upload/upload_token_cache.h"

#include "core/clock.h"
#include "core/core_hooks.h"
#include "core/image_host_config.h"
#include "core/kv.h"
#include "core/kv_type_error.h"
#include "core/shared_outcome.h"
#include "net/api/common_api.h"

namespace zv {

UploadTokenCache::UploadTokenCache(int kind) : m_kind(kind) {}

UploadTokenCache::~UploadTokenCache() = default;

QString UploadTokenCache::suffix() const
{
    return QString::number(m_kind) + ImageHostConfig::getLocationConfig();
}

QString UploadTokenCache::tokenKey(const QString& suffix)
{
    return QStringLiteral("qiniu_upload_token_") + suffix;
}

QString UploadTokenCache::timeKey(const QString& suffix)
{
    return QStringLiteral("qiniu_upload_tokentime_") + suffix;
}

std::optional<QString> UploadTokenCache::freshToken(const QString& suffix) const
{
    qint64 fetched = 0;
    try {
        fetched = KV::getSysInt(timeKey(suffix));
    } catch (const KvTypeError&) {
        return std::nullopt;
    }
    // A token fetched at second 1000 is still used at 4600 and counts as expired from 4601.
    if (fetched + kLifetimeSec < Clock::instance().nowSec())
        return std::nullopt;
    try {
        const QString token = KV::getSysString(tokenKey(suffix), true);
        if (!token.isEmpty())
            return token;
    } catch (const KvTypeError&) {
        // Written under another install's key, or damaged: fetch a new one.
    }
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> UploadTokenCache::getUploadToken()
{
    const QString key = suffix();
    if (auto token = freshToken(key))
        co_return token;
    // The local shared pointer keeps the outcome alive while this caller waits, even after the
    // entry has left the map.
    if (const auto running = m_fetches.value(key))
        co_return co_await running->wait();

    const auto fetch = std::make_shared<SharedOutcome<std::optional<QString>>>();
    m_fetches.insert(key, fetch);
    std::optional<QString> token = co_await requestUploadToken();
    if (!token)
        token = co_await requestUploadToken();
    // The entry goes before the outcome is announced, so a caller that wakes up and asks again
    // starts a new fetch instead of joining the finished one.
    if (m_fetches.value(key) == fetch)
        m_fetches.remove(key);
    fetch->finish(token);
    co_return token;
}

QCoro::Task<std::optional<QString>> UploadTokenCache::requestUploadToken()
{
    // The token belongs to the region it was asked for, even if the region
    // changes while the request runs.
    const QString key = suffix();
    const APIResult result = co_await CommonAPI().getUploadToken(CoreHooks::userId(), m_kind);
    const QString token = result.dataAs<QString>();
    // An empty token counts as a failed request, and nothing is stored, so the earlier entries
    // stay as they were.
    if (!result.isSuccess() || token.isEmpty())
        co_return std::nullopt;
    KV::saveSysInt(timeKey(key), Clock::instance().nowSec());
    KV::saveSysString(tokenKey(key), token, true);
    co_return token;
}

} // namespace zv
