/*
 * Decides whether a piece of SQL text consists only of known words and characters.
 * isColumnWithOperator takes a single column with at most one trailing operator, while
 * isSafeCondition walks a whole condition token by token and refuses it at the first one it does
 * not know. Both check names against the given table and share the identifier tests. They judge
 * tokens, not grammar.
 */
#include "db/sql_guard.h"

#include <QSet>

namespace zv {

namespace {

// Plain ASCII ranges instead of QChar::isLetter, so an accented letter never starts or continues a
// word.
bool isIdentStart(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('_');
}

bool isIdentChar(QChar c)
{
    return isIdentStart(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

bool isKeyword(const QString& word)
{
    static const QSet<QString> kKeywords = {
        QStringLiteral("AND"), QStringLiteral("OR"),     QStringLiteral("NOT"),
        QStringLiteral("IN"),  QStringLiteral("LIKE"),   QStringLiteral("ESCAPE"),
        QStringLiteral("IS"),  QStringLiteral("NULL"),   QStringLiteral("BETWEEN"),
        QStringLiteral("ABS"), QStringLiteral("IFNULL"), QStringLiteral("LENGTH"),
        // The bills whose remark the word index matches: "id IN (SELECT rowid
        // FROM bill_remark_fts WHERE bill_remark_fts MATCH ?)".
        QStringLiteral("SELECT"), QStringLiteral("FROM"), QStringLiteral("WHERE"),
        QStringLiteral("MATCH"),  QStringLiteral("ROWID"), QStringLiteral("BILL_REMARK_FTS"),
        // The bills of a list of ids bound as one JSON array: "id IN (SELECT
        // value FROM json_each(?))".
        QStringLiteral("VALUE"),  QStringLiteral("JSON_EACH"),
    };
    // The set is written in upper case and the word raised to match, so "and" passes like "AND"; a
    // new entry must be upper case too.
    return kKeywords.contains(word.toUpper());
}

} // namespace

bool SqlGuard::isColumnWithOperator(const QString& entry, const TableDef& table)
{
    QString name = entry;
    // Takes off one character at most: "money>" becomes "money", while "money>>" leaves "money>"
    // and fails the loop below.
    if (name.endsWith(QLatin1Char('!')) || name.endsWith(QLatin1Char('<')) || name.endsWith(QLatin1Char('>')))
        name.chop(1);
    // A lone operator is empty by now, and front() needs a character, so emptiness is tested
    // first.
    if (name.isEmpty() || !isIdentStart(name.front()))
        return false;
    for (QChar c : name) {
        if (!isIdentChar(c))
            return false;
    }
    return table.hasColumn(name);
}

bool SqlGuard::isSafeCondition(const QString& condition, const TableDef& table)
{
    static const QString kOperatorChars = QStringLiteral("=!<>(),+-*");
    const qsizetype n = condition.size();
    bool any = false;
    // The loop has no step of its own: each branch moves i past its token or returns.
    for (qsizetype i = 0; i < n;) {
        const QChar c = condition.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        any = true;
        if (isIdentStart(c)) {
            qsizetype j = i;
            while (j < n && isIdentChar(condition.at(j)))
                ++j;
            const QString word = condition.mid(i, j - i);
            // The whole run is looked up at once, so a keyword at the start of a longer word does
            // not let the rest through.
            if (!isKeyword(word) && !table.hasColumn(word))
                return false;
            i = j;
        } else if (c.isDigit()) {
            while (i < n && (condition.at(i).isDigit() || condition.at(i) == QLatin1Char('.')))
                ++i;
            // A letter right after the digits is refused, as in "12abc" or "0x10".
            if (i < n && isIdentChar(condition.at(i)))
                return false;
        } else if (c == QLatin1Char('?')) {
            ++i;
        } else if (c == QLatin1Char('\'')) {
            // Only the empty text and the escape character of LIKE patterns.
            if (condition.mid(i, 2) == QLatin1String("''"))
                i += 2;
            else if (condition.mid(i, 3) == QLatin1String("'/'"))
                i += 3;
            else
                return false;
        } else if (kOperatorChars.contains(c)) {
            // "--" would start a comment.
            if (c == QLatin1Char('-') && i + 1 < n && condition.at(i + 1) == QLatin1Char('-'))
                return false;
            // "a--1" was refused above, while "a - -1" passes because a blank parts the signs.
            ++i;
        } else {
            return false;
        }
    }
    // Still false for an empty or blank condition.
    return any;
}

} // namespace zv
