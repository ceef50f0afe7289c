/*
 * Composes the explanation texts for deleting a category from translated pieces, names and bill
 * counts. Each public function picks the pieces that fit its case and has them joined into one
 * line starting with a dash; nothing is stored between calls.
 */
#include "ui/category/manage/category_delete_lines.h"

#include "i18n/s.h"

#include <QStringList>

namespace zv::CategoryDeleteLines {

namespace {

// The English pieces carry their own blanks at their edges; they are
// trimmed so that the joining blank is the only one, and an empty piece
// leaves no trailing blank.
QString joinedLine(const QStringList& pieces)
{
    // The pieces " a ", "" and "b" give "- a b".
    QStringList kept;
    for (const QString& piece : pieces) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            kept << trimmed;
    }
    return QStringLiteral("- ") + kept.join(QLatin1Char(' '));
}

} // namespace

QString countLine(int count, int other)
{
    // The second number is glued to the suffix before it, so a blank between the two survives the
    // trimming, which only touches the edges of a piece.
    if (count > 0 && other > 0)
        return joinedLine({S::category_delete_count_prefix(), QString::number(count),
                           S::category_delete_my_count_suffix() + QString::number(other),
                           S::category_delete_other_count_suffix()});
    if (count <= 0 && other > 0)
        return joinedLine({S::category_delete_count_prefix(), QString::number(other),
                           S::category_delete_other_count_suffix()});
    // Reached when other is not above zero: counts 3 and 0 print 3, and counts 0 and 0 print 0.
    return joinedLine(
        {S::category_delete_count_prefix(), QString::number(count), S::category_delete_count_suffix()});
}

QString optionLine(int count, int other, const QString& name, const std::optional<QString>& newName,
                   bool movesBook)
{
    // The order of the tests matters: a change of book with other above zero is settled first,
    // whatever newName holds. Counts 3 and 2 with movesBook end here; the same counts within one
    // book fall through to the test on newName.
    if (count > 0 && other > 0 && movesBook)
        return joinedLine(
            {S::category_delete_option_both_prefix(), name, S::category_delete_option_both_suffix()});
    if (count <= 0 && other > 0 && movesBook)
        return joinedLine({S::category_delete_option_only_other_prefix()});
    if (!newName)
        return joinedLine(
            {S::category_delete_option_only_my_prefix(), name, S::category_delete_option_only_my_suffix()});
    return joinedLine({S::category_delete_option_with_category_prefix(), name,
                       S::category_delete_option_with_category_suffix(), *newName,
                       S::category_delete_option_with_category_suffix2()});
}

QString moveBookLine()
{
    return joinedLine({S::category_delete_move_to_new_book()});
}

} // namespace zv::CategoryDeleteLines
