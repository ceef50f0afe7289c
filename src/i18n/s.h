#pragma once

#include <QString>
#include <QStringView>

namespace zv {

class AppLocale;

/// The text accessor: every user-visible text is read through it, by key, in
/// the current language.
///
/// There is one static getter per text key, generated at build time from the
/// English text files (src/i18n/texts/en/*.json), so a key that does not exist
/// is a compile error:
///
///     setWindowTitle(S::app_name());
///
/// A getter is named exactly by its key, except that a key which is a C++
/// keyword or alternative token (`delete`, `and`), a name that Qt or the C
/// library defines as a macro (`emit`, `signals`, `major`, `stdin`), or the
/// name of one of S's own members (`load`, `text`, `current`, `of`) gets a
/// trailing underscore: the key `delete` would be read as `S::delete_()`.
///
/// A getter answers the text of the current language's table, or its built-in
/// English text when that table lacks the key or the language has no table.
/// An empty text is a valid answer (a sentence fragment that one language
/// does not need) and is never replaced by the English one. Texts take no
/// arguments: a value goes into a sentence by joining it with fragment texts
/// (keys ending in `_prefix`, `_suffix`, `_1`, `_2`).
///
/// Reading a text does one name comparison and one indexed read; the table
/// of a language is parsed once, at its first load. UI thread only.
class S final
{
public:
    S() = delete;

    /// Loads the locale: registers the message table of its language, makes
    /// its canonical name the process-wide default locale (QLocale::setDefault,
    /// which also drives date and number formats), and emits
    /// LanguageNotifier::languageChanged when the name changed. A locale whose
    /// language has no table still loads: every getter then answers English.
    /// Answers whether a table was found for the locale.
    static bool load(const AppLocale& locale);
    /// The canonical locale name of the latest load; empty before the first.
    static QString localeName();
    /// The text of a key given at run time, as its getter would answer it; a
    /// null text when this build has no such key.
    static QString byKey(QStringView key);

#include "i18n/s_getters.inc"
};

} // namespace zv
