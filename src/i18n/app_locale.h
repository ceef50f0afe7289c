#pragma once

#include <QString>

#include <optional>

class QLocale;

namespace zv {

/// A locale as the text loader sees it: a language code, an optional script
/// code and an optional region code, kept exactly as given (QLocale would
/// fill in a likely region: "zh" must stay "zh").
class AppLocale final
{
public:
    AppLocale() = default;
    explicit AppLocale(QString languageCode, std::optional<QString> countryCode = std::nullopt,
                       QString scriptCode = QString());

    /// Language and region of a Qt locale ("zh_TW" -> zh, TW); the C locale
    /// gives the language "C" and no region.
    static AppLocale fromQLocale(const QLocale& locale);

    const QString& languageCode() const { return m_language; }
    const QString& scriptCode() const { return m_script; }
    const std::optional<QString>& countryCode() const { return m_country; }

    /// The locale name the loader starts from: the language code alone when
    /// the region code is present but empty; else language, script and region,
    /// each where present and non-empty, joined by "_" ("zh", "zh_CN",
    /// "zh_Hans_CN").
    QString name() const;

    friend bool operator==(const AppLocale&, const AppLocale&) = default;

private:
    QString m_language;
    QString m_script;
    std::optional<QString> m_country;
};

} // namespace zv
