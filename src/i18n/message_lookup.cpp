#include "i18n/message_lookup.h"

#include "i18n/text_catalog.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

namespace zv {

namespace {
Q_LOGGING_CATEGORY(lcTexts, "zv.i18n")
}

MessageLookup::MessageLookup(QString localeName)
    : m_localeName(std::move(localeName)), m_texts(size_t(TextCatalog::count())),
      m_present(size_t(TextCatalog::count()), false)
{
}

std::unique_ptr<MessageLookup> MessageLookup::fromResource(const QString& localeName)
{
    QFile file(QStringLiteral(":/zelvik/i18n/%1.json").arg(localeName));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcTexts) << "no text table for" << localeName << file.errorString();
        return nullptr;
    }
    QString error;
    auto table = fromJson(localeName, file.readAll(), &error);
    if (!table)
        qCWarning(lcTexts) << "text table" << localeName << "unreadable:" << error;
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
        ++table->m_size;
    }
    return table;
}

} // namespace zv
