/*
 * Keeps at most one Qt base translator installed for the process and swaps it when the language
 * changes. install() takes the old translator out before it looks up the new catalogue, so a
 * language that needs none, or a catalogue that fails to load, leaves no translator from the
 * previous language behind.
 */
#include "i18n/qt_translations.h"

#include "i18n/locale_names.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QTranslator>

#include <memory>

namespace zv {

namespace {
Q_LOGGING_CATEGORY(lcQtTranslations, "zv.i18n.qt")

std::unique_ptr<QTranslator>& installed()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}
} // namespace

QString QtTranslations::catalogueFor(const QString& localeName)
{
    if (LocaleNames::shortName(localeName) == u"zh")
        return QStringLiteral("qtbase_zh_CN");
    return QString();
}

bool QtTranslations::install(const QString& localeName)
{
    if (!QCoreApplication::instance())
        return false;
    auto& current = installed();
    if (current) {
        QCoreApplication::removeTranslator(current.get());
        current.reset();
    }
    const QString catalogue = catalogueFor(localeName);
    if (catalogue.isEmpty())
        return true;
    auto translator = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(catalogue, folder)) {
        qCWarning(lcQtTranslations) << "cannot load" << catalogue << "from" << folder;
        return false;
    }
    QCoreApplication::installTranslator(translator.get());
    // installTranslator() does not take ownership, so the static holder must keep the object alive
    // for as long as it is installed.
    current = std::move(translator);
    return true;
}

} // namespace zv
