/*
 * Switches the application's language and answers texts by run-time key. load() canonicalizes the
 * name first, so the message registry, Qt's default locale and the change signal share one
 * spelling.
 */
#include "i18n/s.h"

#include "i18n/app_locale.h"
#include "i18n/language_notifier.h"
#include "i18n/locale_names.h"
#include "i18n/message_registry.h"
#include "i18n/text_catalog.h"

#include <QLocale>

namespace zv {

bool S::load(const AppLocale& locale)
{
    const QString canonical = LocaleNames::canonicalized(locale.name());
    const bool found = MessageRegistry::initializeMessages(canonical);
    const QString previous = MessageRegistry::defaultLocale();
    // Both defaults are set before the signal, so a slot it calls directly already reads the new
    // language.
    MessageRegistry::setDefaultLocale(canonical);
    QLocale::setDefault(QLocale(canonical));
    if (previous != canonical)
        Q_EMIT LanguageNotifier::instance().languageChanged(canonical);
    return found;
}

QString S::localeName()
{
    return MessageRegistry::defaultLocale();
}

QString S::byKey(QStringView key)
{
    const qsizetype id = TextCatalog::indexOf(key);
    return id < 0 ? QString() : MessageRegistry::text(id);
}

} // namespace zv
