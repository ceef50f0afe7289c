#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

class QFileInfo;

namespace zv {

/// A new record id made on the device: the epoch milliseconds of now
/// followed by six digits from 100000 to 199999 (19 digits today). Two calls
/// in one millisecond differ only by the random part, which is never handed
/// out twice in that millisecond.
qint64 generateId();

/// Whether the refresh stamp under the key is missing, or more than
/// intervalMs milliseconds old. userKV picks the per-user key (default) or
/// the device-wide one.
bool isExpired(const QString& key, qint64 intervalMs, bool userKV = true);
/// Stores now (epoch milliseconds) as the refresh stamp under the key.
void recordExpire(const QString& key, bool userKV = true);

/// MD5 of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
QString md5_encode(const QString& text);

/// False when either text is missing, else whether they are equal.
bool strEquals(const std::optional<QString>& a, const std::optional<QString>& b);
/// True for a missing or empty text or one of only white space.
bool textIsEmpty(const std::optional<QString>& text);
/// The first character (a whole code point) of the name, "-" for an empty name.
QString getCategoryFirstChar(const QString& name);

/// Puts a non-empty text on the clipboard and shows the toast (default
/// "已复制"); a missing or empty text does nothing.
void copyToClipboard(const std::optional<QString>& text,
                     const std::optional<QString>& toastMsg = std::nullopt);

/// Lenient integer reading of a JSON value: integers unchanged, fractions
/// truncated toward zero, texts parsed; null, unreadable texts and other kinds
/// give the default.
qint64 parseInt(const QJsonValue& value, qint64 defaultValue = 0);

/// The part of the path after the last "/", the whole path without one.
QString getFileName(const QString& path);
QString getFileName(const QFileInfo& file);

/// Object key for an upload: the prefix followed by 32 hexadecimal digits of
/// a new random UUID.
QString _generateUploadFileKey(const QString& prefix = QString());

/// Opens an address that `UrlOpener::mayOpen` allows with the system;
/// anything else, or an address the system cannot open, answers false. With beautyUrl the
/// client parameters are appended first. Never shows anything to the user.
bool openUrl(const QString& url, bool beautyUrl = true);

} // namespace zv
