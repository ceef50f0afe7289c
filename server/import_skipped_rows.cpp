#include "server/import_skipped_rows.h"

#include <QJsonObject>
#include <QLocale>

namespace zv::server {

QString ImportSkippedRows::reasonText(ImportCsvBills::Reason reason, bool chinese)
{
    switch (reason) {
    case ImportCsvBills::Reason::Time:
        return chinese ? QStringLiteral("时间无法识别") : QStringLiteral("The time cannot be read");
    case ImportCsvBills::Reason::Amount:
        return chinese ? QStringLiteral("金额无法识别") : QStringLiteral("The amount cannot be read");
    case ImportCsvBills::Reason::Type:
        return chinese ? QStringLiteral("类型无法识别") : QStringLiteral("The type is not known");
    case ImportCsvBills::Reason::LinkedType:
        return chinese ? QStringLiteral("债务记录不能导入，请在债务页面记录")
                       : QStringLiteral("Debt records are not imported; record them on the debt's page");
    case ImportCsvBills::Reason::LinkedSource:
        return chinese
                   ? QStringLiteral("退款或报销记录所属的账单不在文件中，无法导入")
                   : QStringLiteral("The bill this refund or reimbursement belongs to is not in the file");
    }
    return {};
}

QJsonArray ImportSkippedRows::toJson(const ImportCsvBills& parsed, bool chinese)
{
    QJsonArray list;
    for (const ImportCsvBills::Skipped& s : parsed.skipped) {
        if (list.size() >= kListed)
            break;
        list.append(QJsonObject{{QStringLiteral("row"), s.row},
                                {QStringLiteral("reason"), reasonText(s.reason, chinese)},
                                {QStringLiteral("text"), s.text.left(200)}});
    }
    return list;
}

QString ImportSkippedRows::damagedText(bool chinese)
{
    return chinese ? QStringLiteral("文件已损坏或不是Excel文件，无法读取。请在表格软件中打开并重新保存后再导入")
                   : QStringLiteral("The file is damaged or is not an Excel file and cannot be read. Open it in "
                                    "your spreadsheet program, save it again and import it again");
}

QString ImportSkippedRows::boundText(ImportReadLimits::Bound bound, bool chinese)
{
    // The bounds as the user reads them, grouped by thousands.
    const auto figure = [](qint64 n) { return QLocale(QLocale::English).toString(n); };
    switch (bound) {
    case ImportReadLimits::Bound::Rows:
        return chinese ? QStringLiteral("文件超过%1行，无法导入。请把账单分成每个不超过%1行的文件后再导入")
                             .arg(figure(ImportReadLimits::kMaxRows))
                       : QStringLiteral("The file has more than %1 rows and cannot be imported. Split the bills "
                                        "into files of at most %1 rows and import each")
                             .arg(figure(ImportReadLimits::kMaxRows));
    case ImportReadLimits::Bound::Texts:
        return chinese ? QStringLiteral("表格中的文字超过%1条，无法读取").arg(figure(ImportReadLimits::kMaxTexts))
                       : QStringLiteral("The workbook holds more than %1 texts and cannot be read")
                             .arg(figure(ImportReadLimits::kMaxTexts));
    case ImportReadLimits::Bound::Cells:
        return chinese ? QStringLiteral("表格超过%1个单元格，无法读取").arg(figure(ImportReadLimits::kMaxCells))
                       : QStringLiteral("The workbook has more than %1 cells and cannot be read")
                             .arg(figure(ImportReadLimits::kMaxCells));
    case ImportReadLimits::Bound::Depth:
        return chinese ? QStringLiteral("表格的内容嵌套超过%1层，无法读取").arg(ImportReadLimits::kMaxDepth)
                       : QStringLiteral("The workbook's content is nested more than %1 levels deep and cannot be "
                                        "read")
                             .arg(ImportReadLimits::kMaxDepth);
    case ImportReadLimits::Bound::None:
        break;
    }
    return damagedText(chinese);
}

QString ImportSkippedRows::firstReasons(const std::optional<ImportCsvBills>& parsed, bool chinese)
{
    if (!parsed || parsed->skipped.isEmpty())
        return {};
    QStringList parts;
    for (const ImportCsvBills::Skipped& s : parsed->skipped.mid(0, 3)) {
        parts << (chinese ? QStringLiteral("第%1行：%2") : QStringLiteral("row %1: %2"))
                     .arg(s.row)
                     .arg(reasonText(s.reason, chinese));
    }
    return (chinese ? QStringLiteral("（") : QStringLiteral(" (")) + parts.join(chinese ? u'；' : u';') +
           (chinese ? QStringLiteral("）") : QStringLiteral(")"));
}

} // namespace zv::server
