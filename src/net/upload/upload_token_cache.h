#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace zv {

template <class T> class SharedOutcome;

/// Upload tokens of one upload kind, cached per region in the settings
/// store for an hour after they were fetched: the token in the store's
/// encrypted form under "qiniu_upload_token_" + suffix, the fetch time in
/// epoch seconds under "qiniu_upload_tokentime_" + suffix, where the suffix
/// is the kind followed by the region mark ("1", "1xp").
///
/// A fresh fetch time without a readable token (missing, or not
/// decrypting) counts as expired. Callers that ask while a fetch runs share
/// it. Tokens are never written to a log.
class UploadTokenCache final
{
    Q_DISABLE_COPY_MOVE(UploadTokenCache)

public:
    static constexpr qint64 kLifetimeSec = 3600;

    explicit UploadTokenCache(int kind);
    ~UploadTokenCache();

    int kind() const { return m_kind; }
    /// The kind followed by the current region mark.
    QString suffix() const;
    static QString tokenKey(const QString& suffix);
    static QString timeKey(const QString& suffix);

    /// The cached token while it is fresh, else a fetched one (a failed
    /// request is tried once more); nothing when both requests failed.
    QCoro::Task<std::optional<QString>> getUploadToken();
    /// One request for a new token for the signed-in user; a token that came
    /// is stored with the current time.
    QCoro::Task<std::optional<QString>> requestUploadToken();

private:
    std::optional<QString> freshToken(const QString& suffix) const;

    int m_kind;
    /// The running fetch per suffix.
    QHash<QString, std::shared_ptr<SharedOutcome<std::optional<QString>>>> m_fetches;
};

} // namespace zv
