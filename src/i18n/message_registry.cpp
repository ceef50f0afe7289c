/*
 * Resolves the default locale to a message table and answers text lookups from it.
 * initializeMessages registers a language's table under its resolved and canonical names,
 * setDefaultLocale chooses the name to look up, and text reads through currentTable, falling back
 * to English when the table or the key is missing. Tables are built once on first need and owned
 * by builtTables; the registry state holds only plain pointers to them.
 */
#include "i18n/message_registry.h"

#include "i18n/locale_names.h"
#include "i18n/message_lookup.h"
#include "i18n/text_catalog.h"

#include <QHash>

#include <map>
#include <memory>

namespace zv {

namespace {

struct RegistryState
{
    bool exists = false; // no registration yet: every lookup answers English
    QHash<QString, const MessageLookup*> tables;
    QString defaultLocale;
    // The last resolution, valid until the default locale or the registry changes.
    bool lastValid = false;
    QString lastName;
    const MessageLookup* lastTable = nullptr;
};

RegistryState g_state;

// Built tables by language; a null entry records a table that failed to load.
std::map<QString, std::unique_ptr<MessageLookup>>& builtTables()
{
    static std::map<QString, std::unique_ptr<MessageLookup>> tables;
    return tables;
}

bool hasLanguage(const QString& name)
{
    for (const std::u16string_view language : TextCatalog::languages()) {
        if (QStringView(language) == name)
            return true;
    }
    return false;
}

} // namespace

const MessageLookup* MessageRegistry::findExact(const QString& localeName)
{
    if (!hasLanguage(localeName))
        return nullptr;
    auto& tables = builtTables();
    auto it = tables.find(localeName);
    // A null result is stored too, so a failed load is not tried again on each lookup.
    if (it == tables.end())
        it = tables.emplace(localeName, MessageLookup::fromCatalog(localeName)).first;
    return it->second.get();
}

bool MessageRegistry::messagesExistFor(const QString& localeName)
{
    return findExact(localeName) != nullptr;
}

// The test passed to verified builds the tables it probes, so a language whose table failed to
// load is passed over for the next candidate.
const MessageLookup* MessageRegistry::findGeneratedMessagesFor(const QString& localeName)
{
    const auto actual = LocaleNames::verified(localeName, &MessageRegistry::messagesExistFor);
    return actual ? findExact(*actual) : nullptr;
}

bool MessageRegistry::initializeMessages(const QString& localeName)
{
    // This test compares names only and builds nothing. With "zh" in the build but not "zh_CN",
    // the name "zh_CN" resolves to "zh".
    const auto resolved = LocaleNames::verified(localeName, &hasLanguage);
    if (!resolved)
        return false;
    // Set even if no table can be had below; lookups then find none and answer in English.
    g_state.exists = true;
    if (g_state.tables.contains(*resolved))
        return true;
    const QString canonical = LocaleNames::canonicalized(*resolved);
    if (const MessageLookup* table = findGeneratedMessagesFor(canonical)) {
        g_state.tables.insert(*resolved, table);
        g_state.tables.insert(canonical, table);
        // A new table can change what the same default locale resolves to, so the remembered
        // result has to go.
        g_state.lastValid = false;
    }
    return true;
}

void MessageRegistry::setDefaultLocale(const QString& localeName)
{
    // The remembered table needs no reset here, since currentTable compares the name it was
    // resolved for.
    g_state.defaultLocale = localeName;
}

QString MessageRegistry::defaultLocale()
{
    return g_state.defaultLocale;
}

const MessageLookup* MessageRegistry::currentTable()
{
    if (!g_state.exists)
        return nullptr;
    if (!g_state.lastValid || g_state.lastName != g_state.defaultLocale) {
        const QString& name = g_state.defaultLocale;
        // When no candidate is registered the name itself is looked up, which gives null, and that
        // null is remembered as well.
        const QString resolved = LocaleNames::verified(name, [](const QString& n) {
                                     return g_state.tables.contains(n);
                                 }).value_or(name);
        g_state.lastName = name;
        g_state.lastTable = g_state.tables.value(resolved, nullptr);
        g_state.lastValid = true;
    }
    return g_state.lastTable;
}

QString MessageRegistry::text(qsizetype id)
{
    if (const MessageLookup* table = currentTable()) {
        if (const QString* message = table->find(id))
            return *message;
    }
    return TextCatalog::english(id);
}

// Built tables stay in builtTables, so a later registration reuses them.
void MessageRegistry::resetForTest()
{
    g_state.exists = false;
    g_state.tables.clear();
    g_state.defaultLocale.clear();
    g_state.lastValid = false;
    g_state.lastName.clear();
    g_state.lastTable = nullptr;
}

} // namespace zv
