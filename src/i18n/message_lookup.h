#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace zv {

/// The message table of one language: for every key of the build, its text
/// in that language or nothing (the table lacks the key). Built once from the
/// language's compiled-in texts; lookups index by key id.
class MessageLookup final
{
public:
    /// The language's table compiled into the build. Nothing when the build
    /// has none (logged), which makes every lookup fall back to the English
    /// defaults.
    static std::unique_ptr<MessageLookup> fromCatalog(const QString& localeName);
    /// Reads the table from a flat JSON object of key to text. Keys this build
    /// does not know are skipped; a member that is not a text is an error.
    static std::unique_ptr<MessageLookup> fromJson(const QString& localeName, const QByteArray& json,
                                                   QString* error = nullptr);

    const QString& localeName() const { return m_localeName; }
    /// The text of the key id, or nullptr when the table lacks the key. An
    /// empty text is a valid result, distinct from a missing key.
    const QString* find(qsizetype id) const
    {
        return id >= 0 && size_t(id) < m_present.size() && m_present[size_t(id)] ? &m_texts[size_t(id)]
                                                                                 : nullptr;
    }
    /// How many keys the table holds.
    qsizetype size() const { return m_size; }

private:
    explicit MessageLookup(QString localeName);

    QString m_localeName;
    std::vector<QString> m_texts;
    std::vector<bool> m_present;
    qsizetype m_size = 0;
};

} // namespace zv
