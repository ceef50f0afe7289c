#include "server/import_csv_bills.h"

#include "server/amount_limits.h"
#include "server/import_csv_reader.h"
#include "server/import_xls_reader.h"
#include "server/import_xlsx_reader.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace zv::server {

namespace {

// The column titles the platforms' exports (and this application's own CSV
// export) use, per meaning; the first matching column wins.
const QStringList kImportTimeTitles{"时间", "交易时间", "交易创建时间", "付款时间",
                                    "日期", "记账时间", "Time",         "Date"};
const QStringList kImportTypeTitles{"类型", "收/支", "收支", "收支类型", "Type"};
const QStringList kImportMoneyTitles{"金额", "金额(元)", "金额（元）", "Amount", "Money"};
const QStringList kImportCateTitles{"分类", "交易分类", "一级分类", "Category"};
const QStringList kImportSubCateTitles{"二级分类", "Subcategory"};
const QStringList kImportKindTitles{"交易类型"};
const QStringList kImportAccountTitles{"账户1", "账户", "收/付款方式", "支付方式", "Account"};
const QStringList kImportTargetTitles{"账户2", "Target account"};
const QStringList kImportPartyTitles{"交易对方"};
const QStringList kImportGoodsTitles{"商品说明", "商品", "商品名称"};
const QStringList kImportRemarkTitles{"备注", "Remark", "Note"};
const QStringList kImportStatusTitles{"交易状态", "当前状态"};
const QStringList kImportCurrencyTitles{"币种", "Currency"};
const QStringList kImportReimbursedTitles{"已报销", "Reimbursed"};
const QStringList kImportFeeTitles{"手续费", "Fee"};
const QStringList kImportCouponTitles{"优惠券", "Coupon"};
const QStringList kImportFlagTitles{"账单标记", "Flag"};
const QStringList kImportIdTitles{"ID"};
const QStringList kImportImageTitles{"账单图片", "Images"};
const QStringList kImportLinkTitles{"关联账单"};

// Bill types as this application's export names them (in either language)
// and as the payment platforms do.
constexpr int kImportSpend = 0;
constexpr int kImportIncome = 1;
constexpr int kImportTransfer = 2;
constexpr int kImportRepay = 3;
constexpr int kImportReimbursable = 5;
// A refund or a reimbursement record: imported with the bill of the file it belongs to.
constexpr int kImportRefund = 20;
constexpr int kImportReimbursement = 21;
// A bill type the import does not make: its bill belongs to a debt or to another bill.
constexpr int kImportLinked = -2;

int importColumnOf(const QStringList& header, const QStringList& titles)
{
    for (const QString& title : titles) {
        for (int i = 0; i < header.size(); ++i) {
            if (header.at(i).trimmed().compare(title, Qt::CaseInsensitive) == 0)
                return i;
        }
    }
    return -1;
}

QString importCell(const QStringList& row, int column)
{
    QString text = column >= 0 && column < row.size() ? row.at(column).trimmed() : QString();
    // The export puts an apostrophe before a text a spreadsheet would take for a formula.
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (text.size() > 1 && text.front() == u'\'' && formulaStarts.contains(text.at(1)))
        text.remove(0, 1);
    return text;
}

std::optional<int> importTypeOf(const QString& text)
{
    static const QList<QPair<QStringList, int>> types{
        {{"支出", "支", "Expense", "Expenses", "Spend", "Spending"}, kImportSpend},
        {{"收入", "收", "Income"}, kImportIncome},
        {{"转账", "Transfer"}, kImportTransfer},
        {{"还款", "Repayment"}, kImportRepay},
        {{"报销", "Reimb.", "Reimbursable"}, kImportReimbursable},
        {{"退款", "Refund"}, kImportRefund},
        {{"报销记录", "Reimb. record"}, kImportReimbursement},
        {{"债务-收款", "债务-借入", "债务-借出", "债务-还款", "债务-利息支出", "债务-利息收入",
          "Debt - Receive Payment", "Debt - Borrow", "Debt - Lend", "Debt - Repayment",
          "Debt - Interest Expense", "Debt - Interest Income"},
         kImportLinked},
    };
    for (const auto& [names, type] : types) {
        for (const QString& name : names) {
            if (text.compare(name, Qt::CaseInsensitive) == 0)
                return type;
        }
    }
    return std::nullopt;
}

/// The flag bits of the export's flag texts (long and short forms).
int importFlagOf(const QString& text)
{
    int flag = 0;
    if (text.contains(QStringLiteral("不计收支")) || text.contains(QLatin1String("nc"), Qt::CaseInsensitive))
        flag |= 1;
    if (text.contains(QStringLiteral("预算")) || text.contains(QLatin1String("nb"), Qt::CaseInsensitive))
        flag |= 2;
    return flag;
}

bool importYes(const QString& text)
{
    return text == QStringLiteral("是") || text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 ||
           text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1");
}

std::optional<double> importMoneyOf(QString text)
{
    text.remove(QLatin1Char(',')).remove(QChar(0xA5)).remove(QChar(0xFFE5)).remove(QLatin1Char(' '));
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

/// The number of `min` to `max` digits at `at` (moved past them); -1 when fewer.
int importDigits(QStringView text, qsizetype& at, int min, int max)
{
    int value = 0;
    int count = 0;
    while (count < max && at < text.size() && text.at(at) >= u'0' && text.at(at) <= u'9') {
        value = value * 10 + (text.at(at).unicode() - u'0');
        ++at;
        ++count;
    }
    return count >= min ? value : -1;
}

/// The time of a cell, read as a wall time `offsetSec` east of UTC. The
/// forms: a date "yyyy-M-d" or "yyyy/M/d" (month and day of one or two
/// digits), alone or followed by a blank and "H:mm" or "H:mm:ss" (the hour
/// of one or two digits). Read by hand: a library parse per form costs
/// more than all the rest of a row, and a file of rows whose time never
/// reads runs through every form.
std::optional<qint64> importTimeOf(const QString& text, qint64 offsetSec)
{
    const QString simple = text.simplified();
    const QStringView t(simple);
    qsizetype at = 0;
    const int year = importDigits(t, at, 4, 4);
    if (year < 0 || at >= t.size() || (t.at(at) != u'-' && t.at(at) != u'/'))
        return std::nullopt;
    const QChar separator = t.at(at++);
    const int month = importDigits(t, at, 1, 2);
    if (month < 0 || at >= t.size() || t.at(at++) != separator)
        return std::nullopt;
    const int day = importDigits(t, at, 1, 2);
    if (day < 0)
        return std::nullopt;
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (at < t.size()) {
        if (t.at(at++) != u' ')
            return std::nullopt;
        hour = importDigits(t, at, 1, 2);
        if (hour < 0 || at >= t.size() || t.at(at++) != u':')
            return std::nullopt;
        minute = importDigits(t, at, 2, 2);
        if (minute < 0)
            return std::nullopt;
        if (at < t.size()) {
            if (t.at(at++) != u':')
                return std::nullopt;
            second = importDigits(t, at, 2, 2);
            if (second < 0)
                return std::nullopt;
        }
        if (at != t.size() || hour > 23 || minute > 59 || second > 59)
            return std::nullopt;
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    constexpr qint64 kEpochDay = 2440588; // the Julian day of 1970-01-01
    return (date.toJulianDay() - kEpochDay) * 86400 + hour * 3600 + minute * 60 + second - offsetSec;
}

QString importJoined(const QStringList& parts)
{
    QStringList kept;
    for (const QString& p : parts) {
        if (!p.isEmpty() && p != QLatin1String("/") && !kept.contains(p))
            kept << p;
    }
    return kept.join(QLatin1Char(' '));
}

/// A refund or reimbursement record waiting for the bill it belongs to,
/// which may come later in the file.
struct ImportSubRow
{
    qsizetype index; // its place in the parsed bills
    QString source;  // the file's id of the bill it names
    int row;
    QString text;
};

/// Gives each refund and reimbursement record the bill of the file it
/// names (spending or reimbursable spending for a refund, reimbursable
/// spending for a record) as places in the parsed bills: "_source" on the
/// record, ["_refunds" or "_reimbursements": [place, amount]] on the bill.
/// A reimbursement record makes its bill reimbursed in the current form.
/// One whose bill is not in the file is not imported and says why.
void importLinkSubBills(ImportCsvBills& parsed, const QList<ImportSubRow>& subs,
                        const QHash<QString, qsizetype>& byFileId)
{
    if (subs.isEmpty())
        return;
    QSet<qsizetype> dropped;
    for (const ImportSubRow& sub : subs) {
        const int type = parsed.bills.at(sub.index).value(QStringLiteral("type")).toInt();
        const qsizetype source = sub.source.isEmpty() ? -1 : byFileId.value(sub.source, -1);
        const int sourceType =
            source >= 0 ? parsed.bills.at(source).value(QStringLiteral("type")).toInt() : -1;
        const bool fits = type == kImportRefund
                              ? sourceType == kImportSpend || sourceType == kImportReimbursable
                              : sourceType == kImportReimbursable;
        if (!fits) {
            parsed.skipped << ImportCsvBills::Skipped{sub.row, ImportCsvBills::Reason::LinkedSource,
                                                      sub.text};
            dropped.insert(sub.index);
            continue;
        }
        parsed.bills[sub.index].insert(QStringLiteral("_source"), source);
        QJsonObject& bill = parsed.bills[source];
        const QString key =
            type == kImportRefund ? QStringLiteral("_refunds") : QStringLiteral("_reimbursements");
        QJsonArray list = bill.value(key).toArray();
        list.append(QJsonArray{sub.index, parsed.bills.at(sub.index).value(QStringLiteral("money"))});
        bill.insert(key, list);
        if (type == kImportReimbursement) {
            QJsonObject extra = bill.value(QStringLiteral("extra")).toObject();
            extra.remove(QStringLiteral("baoxiaoed"));
            if (extra.isEmpty())
                bill.remove(QStringLiteral("extra"));
            else
                bill.insert(QStringLiteral("extra"), extra);
        }
    }
    std::sort(
        parsed.skipped.begin(), parsed.skipped.end(),
        [](const ImportCsvBills::Skipped& a, const ImportCsvBills::Skipped& b) { return a.row < b.row; });
    if (dropped.isEmpty())
        return;
    // The places of the bills that stay, once the dropped ones are gone.
    QList<qsizetype> placeOf(parsed.bills.size(), -1);
    QList<QJsonObject> kept;
    kept.reserve(parsed.bills.size() - dropped.size());
    for (qsizetype i = 0; i < parsed.bills.size(); ++i) {
        if (!dropped.contains(i)) {
            placeOf[i] = kept.size();
            kept << parsed.bills.at(i);
        }
    }
    for (QJsonObject& bill : kept) {
        if (bill.contains(QStringLiteral("_source")))
            bill.insert(QStringLiteral("_source"),
                        placeOf.at(bill.value(QStringLiteral("_source")).toInteger()));
        for (const QString& key : {QStringLiteral("_refunds"), QStringLiteral("_reimbursements")}) {
            if (!bill.contains(key))
                continue;
            QJsonArray moved;
            for (const QJsonValue& v : bill.value(key).toArray())
                moved.append(QJsonArray{placeOf.at(v.toArray().at(0).toInteger()), v.toArray().at(1)});
            bill.insert(key, moved);
        }
    }
    parsed.bills = std::move(kept);
}

} // namespace

namespace {

/// Makes bills of rows as a reader gives them, holding none of the rows:
/// the header is the first row naming both a time and an amount column
/// (exports open with lines about the account and the period).
class ImportBillRows
{
public:
    ImportBillRows(qint64 offsetSec, const QString& baseCurrency) : m_offset(offsetSec), m_base(baseCurrency) {}

    /// Takes the next row; false once the file passed the row bound.
    bool take(const QStringList& row)
    {
        const int i = m_index++;
        if (!m_header) {
            if (importColumnOf(row, kImportTimeTitles) >= 0 && importColumnOf(row, kImportMoneyTitles) >= 0)
                findColumns(row);
            // A file that names no header in as many rows as a file may hold has no bills to find.
            return m_index <= ImportReadLimits::kMaxRows;
        }
        if (++m_rowsAfterHeader > ImportReadLimits::kMaxRows) {
            m_parsed.bound = ImportReadLimits::Bound::Rows;
            return false;
        }
        bill(row, i);
        return true;
    }

    std::optional<ImportCsvBills> result()
    {
        if (!m_header && m_parsed.bound == ImportReadLimits::Bound::None)
            return std::nullopt;
        importLinkSubBills(m_parsed, m_subRows, m_byFileId);
        return std::move(m_parsed);
    }

private:
    /// The header's columns of each meaning; -1 for one it lacks.
    struct Columns
    {
        int time = -1, money = -1, type = -1, cate = -1, sub = -1, kind = -1, account = -1, target = -1,
            party = -1, goods = -1, remark = -1, status = -1, currency = -1, reimbursed = -1, fee = -1,
            coupon = -1, flags = -1, fileId = -1, images = -1, link = -1;
    };

    void findColumns(const QStringList& header)
    {
        m_header = true;
        m_columns = Columns{importColumnOf(header, kImportTimeTitles),
                            importColumnOf(header, kImportMoneyTitles),
                            importColumnOf(header, kImportTypeTitles),
                            importColumnOf(header, kImportCateTitles),
                            importColumnOf(header, kImportSubCateTitles),
                            importColumnOf(header, kImportKindTitles),
                            importColumnOf(header, kImportAccountTitles),
                            importColumnOf(header, kImportTargetTitles),
                            importColumnOf(header, kImportPartyTitles),
                            importColumnOf(header, kImportGoodsTitles),
                            importColumnOf(header, kImportRemarkTitles),
                            importColumnOf(header, kImportStatusTitles),
                            importColumnOf(header, kImportCurrencyTitles),
                            importColumnOf(header, kImportReimbursedTitles),
                            importColumnOf(header, kImportFeeTitles),
                            importColumnOf(header, kImportCouponTitles),
                            importColumnOf(header, kImportFlagTitles),
                            importColumnOf(header, kImportIdTitles),
                            importColumnOf(header, kImportImageTitles),
                            importColumnOf(header, kImportLinkTitles)};
    }

    void bill(const QStringList& row, int i);

    qint64 m_offset;
    QString m_base;
    ImportCsvBills m_parsed;
    int m_index = 0;
    int m_rowsAfterHeader = 0;
    bool m_header = false;
    Columns m_columns;
    // Names seen so far, so that each row is looked up once, whatever the number of names.
    QSet<QPair<QString, int>> m_catesSeen;
    QSet<QString> m_accountsSeen;
    // Refunds and reimbursement records, and the places of the bills by the file's ids, linked at the end.
    QList<ImportSubRow> m_subRows;
    QHash<QString, qsizetype> m_byFileId;
};

void ImportBillRows::bill(const QStringList& row, int i)
{
    using Reason = ImportCsvBills::Reason;
    ImportCsvBills& parsed = m_parsed;
    const Columns& c = m_columns;
    const QString state = importCell(row, c.status);
    if (state.contains(QStringLiteral("关闭")) || state.contains(QStringLiteral("失败")))
        return;
    const QString timeText = importCell(row, c.time);
    const QString moneyText = importCell(row, c.money);
    if (timeText.isEmpty() && moneyText.isEmpty())
        return;
    const auto skip = [&parsed, &row, i](Reason reason) {
        parsed.skipped << ImportCsvBills::Skipped{i + 1, reason, row.join(QLatin1Char(','))};
    };
    const std::optional<qint64> at = importTimeOf(timeText, m_offset);
    if (!at) {
        skip(Reason::Time);
        return;
    }
    std::optional<double> amount = importMoneyOf(moneyText);
    if (!amount) {
        skip(Reason::Amount);
        return;
    }
    if (!AmountLimits::fits(*amount) && parsed.beyondLimitsRow == 0)
        parsed.beyondLimitsRow = i + 1;
    std::optional<int> billType;
    if (c.type >= 0) {
        billType = importTypeOf(importCell(row, c.type));
    } else {
        billType = *amount < 0 ? kImportSpend : kImportIncome;
    }
    if (!billType || *billType == kImportLinked) {
        skip(billType ? Reason::LinkedType : Reason::Type);
        return;
    }
    const bool twoAccounts = *billType == kImportTransfer || *billType == kImportRepay;
    const bool subBill = *billType == kImportRefund || *billType == kImportReimbursement;
    QJsonObject bill{{QStringLiteral("type"), *billType},
                     {QStringLiteral("money"), std::fabs(*amount)},
                     {QStringLiteral("time"), *at}};
    QString cateName = importCell(row, c.cate);
    if (cateName.isEmpty() || cateName == QLatin1String("/"))
        cateName = importCell(row, c.kind);
    const QString subName = importCell(row, c.sub);
    const QString from = importCell(row, c.account);
    const QString to = importCell(row, c.target);
    const QString text = importJoined({importCell(row, c.party), importCell(row, c.goods), importCell(row, c.remark)});
    if (!text.isEmpty())
        bill.insert(QStringLiteral("remark"), text);
    if (!twoAccounts && !subBill && !cateName.isEmpty() && cateName != QLatin1String("/")) {
        const int cateKind = *billType == kImportIncome ? 1 : 0;
        bill.insert(QStringLiteral("catename"), subName.isEmpty() ? cateName : subName);
        bill.insert(QStringLiteral("_cate"), cateName);
        bill.insert(QStringLiteral("_kind"), cateKind);
        if (!subName.isEmpty())
            bill.insert(QStringLiteral("_sub"), subName);
        const QPair<QString, int> key(cateName, cateKind);
        if (!m_catesSeen.contains(key)) {
            m_catesSeen.insert(key);
            parsed.cates << key;
        }
    }
    for (const QString& name : {from, twoAccounts ? to : QString()}) {
        if (!name.isEmpty() && name != QLatin1String("/") && !m_accountsSeen.contains(name)) {
            m_accountsSeen.insert(name);
            parsed.accounts << name;
        }
    }
    if (!from.isEmpty() && from != QLatin1String("/"))
        bill.insert(QStringLiteral("fromact"), from);
    if (twoAccounts && !to.isEmpty())
        bill.insert(QStringLiteral("targetact"), to);

    // The extension: fee or coupon, flags, the reimbursed mark, a foreign currency.
    QJsonObject extra;
    const double feeValue = importMoneyOf(importCell(row, c.fee)).value_or(0);
    const double couponValue = importMoneyOf(importCell(row, c.coupon)).value_or(0);
    if (feeValue > 0)
        extra.insert(QStringLiteral("transfee"), feeValue);
    else if (couponValue > 0)
        extra.insert(QStringLiteral("transfee"), -couponValue);
    if (const int flag = importFlagOf(importCell(row, c.flags)))
        extra.insert(QStringLiteral("flag"), flag);
    if (*billType == kImportReimbursable && importYes(importCell(row, c.reimbursed)))
        extra.insert(QStringLiteral("baoxiaoed"), 1);
    const QString code = importCell(row, c.currency).toUpper();
    if (!code.isEmpty() && !m_base.isEmpty() && code != m_base.toUpper()) {
        extra.insert(QStringLiteral("curr"), QJsonObject{{QStringLiteral("ss"), code},
                                                         {QStringLiteral("sv"), std::fabs(*amount)},
                                                         {QStringLiteral("ts"), QJsonValue::Null},
                                                         {QStringLiteral("tv"), 0},
                                                         {QStringLiteral("bs"), QJsonValue::Null},
                                                         {QStringLiteral("bv"), 0}});
    }
    if (!extra.isEmpty())
        bill.insert(QStringLiteral("extra"), extra);
    // The addresses of the bill's pictures, as the export wrote them.
    QJsonArray pictures;
    for (const QString& address : importCell(row, c.images).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!address.trimmed().isEmpty())
            pictures.append(address.trimmed());
    }
    if (!pictures.isEmpty())
        bill.insert(QStringLiteral("images"), pictures);
    const QString ownId = importCell(row, c.fileId);
    if (!ownId.isEmpty())
        m_byFileId.insert(ownId, parsed.bills.size());
    if (subBill)
        m_subRows << ImportSubRow{parsed.bills.size(), importCell(row, c.link), i + 1, row.join(QLatin1Char(','))};
    parsed.bills << bill;
}

ImportCsvBills unreadableFile(ImportReadLimits::Bound bound = ImportReadLimits::Bound::None)
{
    ImportCsvBills unreadable;
    unreadable.damaged = bound == ImportReadLimits::Bound::None;
    unreadable.bound = bound;
    return unreadable;
}

} // namespace

std::optional<ImportCsvBills> ImportCsvBills::read(const QByteArray& bytes, qint64 offsetSec,
                                                   const QString& fileName, const QString& baseCurrency)
{
    ImportBillRows bills(offsetSec, baseCurrency);
    const ImportReadLimits::RowSink take = [&bills](const QStringList& row) { return bills.take(row); };
    if (bytes.startsWith("PK\x03\x04") || bytes.startsWith("\xD0\xCF\x11\xE0")) {
        const ImportReadLimits::Outcome read = bytes.startsWith("PK") ? ImportXlsxReader::read(bytes, take)
                                                               : ImportXlsReader::read(bytes, take);
        if (read.bound != ImportReadLimits::Bound::None)
            return unreadableFile(read.bound);
        if (!read.readable)
            return unreadableFile();
        return bills.result();
    }
    const QString lower = fileName.toLower();
    const bool sheetName = lower.endsWith(QLatin1String(".xlsx")) || lower.endsWith(QLatin1String(".xls"));
    ImportCsvReader::split(ImportCsvReader::decode(bytes), take);
    std::optional<ImportCsvBills> text = bills.result();
    // A spreadsheet's name on a file that is neither workbook nor text with a header row.
    if (!text && sheetName)
        return unreadableFile();
    return text;
}

std::optional<ImportCsvBills> ImportCsvBills::fromRows(const QList<QStringList>& rows, qint64 offsetSec,
                                                       const QString& baseCurrency)
{
    ImportBillRows bills(offsetSec, baseCurrency);
    for (const QStringList& row : rows) {
        if (!bills.take(row))
            break;
    }
    return bills.result();
}

} // namespace zv::server
