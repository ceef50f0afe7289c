/*
 * Fills the list of help questions either from the database table or from a shipped JSON file,
 * then signals the change. The choice rests on a stamp: when the saved one equals the MD5 of the
 * current language's file, the table is read; otherwise the file is parsed, copied into the table
 * and stamped. Because the file depends on the language, switching to a file with other bytes also
 * causes a new copy.
 */
#include "ui/guide/guide_home_state.h"

#include "core/kv.h"
#include "db/common_question_dao.h"
#include "i18n/s.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zv {

QString GuideHomeState::assetRootForTests;

namespace {

// A file that cannot be opened gives the same empty result as an empty file; callers cannot tell
// the two apart.
QByteArray readQuestionsAsset()
{
    const QString root = GuideHomeState::assetRootForTests.isEmpty()
                             ? QStringLiteral(":/")
                             : GuideHomeState::assetRootForTests + QLatin1Char('/');
    QFile file(root + GuideHomeState::assetPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

GuideHomeState::GuideHomeState(QObject* parent) : QObject(parent) {}

QString GuideHomeState::assetPath()
{
    // The test is on the prefix, so a name such as "zh_TW" also picks the Chinese file; other
    // languages share the default one.
    return S::localeName().startsWith(QLatin1String("zh"))
               ? QStringLiteral("assets/configs/common_questions_zh.json")
               : QStringLiteral("assets/configs/common_questions.json");
}

QString GuideHomeState::builtInStamp()
{
    // The shipped files do not change while the application runs.
    static QHash<QString, QString> stamps;
    // Root and path together form the key, so each language file keeps its own stamp.
    const QString key = assetRootForTests + QLatin1Char('|') + assetPath();
    // Files under a test root may change between calls, so their stamp is dropped and computed
    // again each time.
    if (!assetRootForTests.isEmpty())
        stamps.remove(key);
    auto it = stamps.constFind(key);
    if (it == stamps.constEnd())
        it = stamps.insert(
            key, QString::fromLatin1(
                     QCryptographicHash::hash(readQuestionsAsset(), QCryptographicHash::Md5).toHex()));
    return it.value();
}

QList<CommonQuestion> GuideHomeState::loadJson()
{
    const QByteArray text = readQuestionsAsset();
    if (text.isEmpty())
        return {};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray()) {
        qDebug() << "common questions: not a JSON list";
        return {};
    }
    QList<CommonQuestion> out;
    for (const QJsonValue& item : doc.array()) {
        if (!item.isObject())
            continue;
        ReadResult<CommonQuestion> q = CommonQuestion::fromJson(item.toObject());
        // A question that cannot be read is left out without losing the others.
        if (q.hasValue())
            out << *std::move(q);
    }
    return out;
}

void GuideHomeState::setKeyword(const QString& keyword)
{
    m_keyword = keyword;
    load();
}

void GuideHomeState::load()
{
    const CommonQuestionDao dao;
    // Cleared first, so that a failed read leaves an empty list and not the previous result.
    m_questions.clear();
    const QString stamp = builtInStamp();
    if (KV::getSysString(stampKey()) == stamp) {
        const DbResult<QList<CommonQuestion>> read =
            m_keyword.isEmpty() ? dao.listAll() : dao.search(m_keyword);
        if (read)
            m_questions = read.value();
        else
            qWarning().noquote() << "common questions:" << read.error();
        Q_EMIT changed();
        return;
    }
    const QList<CommonQuestion> shipped = loadJson();
    // With nothing usable in the file, neither the table nor the stamp is touched, and the next
    // load tries the file again.
    if (!shipped.isEmpty()) {
        const DbResult<void> saved = dao.saveAll(shipped, true);
        // Stamped only once the table holds the file, so a failed copy is tried again.
        if (saved)
            KV::saveSysString(stampKey(), stamp);
        else
            qWarning().noquote() << "common questions were not stored:" << saved.error();
        m_questions = shipped;
    }
    Q_EMIT changed();
}

} // namespace zv
