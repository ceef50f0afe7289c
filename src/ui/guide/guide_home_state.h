#pragma once

#include "model/common_question.h"

#include <QList>
#include <QObject>
#include <QString>

namespace zv {

/// The help page's question list: the shipped questions file (one per
/// language) is copied into "common_question" once per version of the file,
/// named by its MD5 stamp under "common_question_md5"; after that every
/// list and search runs in the table. A keyword lists the questions whose
/// title or keywords hold it; an empty one lists all.
class GuideHomeState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GuideHomeState)

public:
    static QString stampKey() { return QStringLiteral("common_question_md5"); }

    explicit GuideHomeState(QObject* parent = nullptr);

    /// The shipped file for the current language ("assets/configs/...").
    static QString assetPath();
    /// The version stamp of that file: the MD5 of its bytes, in lower-case hex.
    static QString builtInStamp();
    /// The questions of the shipped file in file order; nothing when the
    /// file is missing, empty or no JSON list (objects without a title are skipped).
    static QList<CommonQuestion> loadJson();

    /// Sets the keyword and computes the list again.
    void setKeyword(const QString& keyword);
    const QString& keyword() const { return m_keyword; }
    const QList<CommonQuestion>& questions() const { return m_questions; }
    /// Computes the list for the current keyword.
    void load();

    /// Where the shipped files are read from (tests point it elsewhere);
    /// empty for the application's resources.
    static QString assetRootForTests;

Q_SIGNALS:
    void changed();

private:
    QString m_keyword;
    QList<CommonQuestion> m_questions;
};

} // namespace zv
