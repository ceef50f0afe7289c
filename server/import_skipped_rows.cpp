#include "server/import_skipped_rows.h"

#include <QJsonObject>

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
