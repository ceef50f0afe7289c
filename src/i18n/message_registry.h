#pragma once

#include <QString>

namespace zv {

class MessageLookup;

/// The process-wide registry of message tables and the text lookup behind
/// every getter of S.
///
/// A table is registered under a locale name; a lookup finds the table of the
/// current default locale by resolving that name against the registered ones
/// ("zh_CN" finds "zh" through its language part) and remembers the result
/// until the default locale changes, so a lookup is one name comparison and
/// one indexed read. Tables are built at their first registration and kept
/// for the life of the process.
///
/// UI thread only: nothing here is locked.
class MessageRegistry final
{
public:
    /// Registers the table the name resolves to (itself, canonical form,
    /// language part). True when the name resolves to a language with a table
    /// (also when that table was registered before); false, changing nothing,
    /// otherwise.
    static bool initializeMessages(const QString& localeName);

    /// The locale name every lookup uses. Set by S::load.
    static void setDefaultLocale(const QString& localeName);
    static QString defaultLocale();

    /// The text of the key id in the current default locale: the registered
    /// table's text, or the English default when no table is registered for
    /// the locale or the table lacks the key. An empty text is returned as is.
    static QString text(qsizetype id);
    /// The table lookups use now; nullptr when there is none.
    static const MessageLookup* currentTable();

    /// The table of exactly this language name ("en", "zh"), built at the
    /// first request; nullptr for any other name.
    static const MessageLookup* findExact(const QString& localeName);

    /// Forgets every registration and the default locale, as at process
    /// start; built tables are kept. For tests.
    static void resetForTest();

private:
    static bool messagesExistFor(const QString& localeName);
    static const MessageLookup* findGeneratedMessagesFor(const QString& localeName);
};

} // namespace zv
