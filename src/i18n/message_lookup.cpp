/*
 * Builds the message table of one language, either from the compiled-in texts or from JSON. Both
 * builders fill two parallel arrays indexed by key id, one for the text and one for its presence,
 * so that an empty text stays distinct from a missing one. A failed build returns null and never a
 * partly filled table.
 */
#include "i18n/message_lookup.h"

#include "i18n/text_catalog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

namespace zv {

namespace {
Q_LOGGING_CATEGORY(lcTexts, "zv.i18n")
}

// Both arrays get their full size here, so the builders assign by id and never append.
MessageLookup::MessageLookup(QString localeName)
    : m_localeName(std::move(localeName)), m_texts(size_t(TextCatalog::count())),
      m_present(size_t(TextCatalog::count()), false)
{
}

std::unique_ptr<MessageLookup> MessageLookup::fromCatalog(const QString& localeName)
{
    const std::span<const std::u16string_view> texts = TextCatalog::texts(localeName);
    if (texts.empty()) {
        qCWarning(lcTexts) << "no text table for" << localeName;
        return nullptr;
    }
    // The texts point at the compiled-in data: the table is made without
    // reading or copying any text.
    std::unique_ptr<MessageLookup> table(new MessageLookup(localeName));
    for (size_t id = 0; id < texts.size() && id < table->m_texts.size(); ++id) {
        // A key the language lacks is a null view, while an empty text has a non-null pointer and
        // is kept.
        if (texts[id].data() == nullptr)
            continue;
        // The string refers to the characters without owning them, which holds only because the
        // catalog's data lives as long as the process.
        table->m_texts[id] = QString::fromRawData(reinterpret_cast<const QChar*>(texts[id].data()),
                                                  qsizetype(texts[id].size()));
        table->m_present[id] = true;
        ++table->m_size;
    }
    return table;
}

std::unique_ptr<MessageLookup> MessageLookup::fromJson(const QString& localeName, const QByteArray& json,
                                                       QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                  : QStringLiteral("not a JSON object");
        return nullptr;
    }
    std::unique_ptr<MessageLookup> table(new MessageLookup(localeName));
    const QJsonObject object = doc.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // One member of another type rejects the whole table; the entries stored so far go with
        // the unique_ptr.
        if (!it.value().isString()) {
            if (error)
                *error = QStringLiteral("the text of \"%1\" is not a string").arg(it.key());
            return nullptr;
        }
        const qsizetype id = TextCatalog::indexOf(it.key());
        if (id < 0)
            continue;
        table->m_texts[size_t(id)] = it.value().toString();
        table->m_present[size_t(id)] = true;
        // QJsonObject holds each key once, so no id is counted twice.
        ++table->m_size;
    }
    return table;
}

} // namespace zv
