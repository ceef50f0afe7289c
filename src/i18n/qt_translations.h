#pragma once

#include <QString>

namespace zv {

/// Qt's own translations (the texts of standard dialogs and context menus)
/// for the application's language, read from Qt's installed translations
/// folder. Chinese uses the Simplified Chinese catalogue whatever the region,
/// matching the application's own Chinese texts; English needs none.
class QtTranslations final
{
public:
    QtTranslations() = delete;

    /// Replaces the installed Qt translator with the one of the locale's
    /// language. Call after S::load and on every language change, with a
    /// QCoreApplication alive. False when a catalogue the language needs could
    /// not be loaded (the dialogs then stay English) or there is no application.
    static bool install(const QString& localeName);
    /// The catalogue base name for the locale name ("qtbase_zh_CN"), or empty
    /// when the language needs none.
    static QString catalogueFor(const QString& localeName);
};

} // namespace zv
