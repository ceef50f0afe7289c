#include "server/import_csv_bills.h"

#include "server/amount_limits.h"
#include "server/import_csv_reader.h"

#include <QDateTime>
#include <QSet>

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
    return column >= 0 && column < row.size() ? row.at(column).trimmed() : QString();
}

std::optional<int> importTypeOf(const QString& text)
{
    static const QStringList spend{"支出", "支", "Expense", "Expenses", "Spend", "Spending"};
    static const QStringList income{"收入", "收", "Income"};
    static const QStringList transfer{"转账", "Transfer"};
    for (const QString& s : spend) {
        if (text.compare(s, Qt::CaseInsensitive) == 0)
            return 0;
    }
    for (const QString& s : income) {
        if (text.compare(s, Qt::CaseInsensitive) == 0)
            return 1;
    }
    for (const QString& s : transfer) {
        if (text.compare(s, Qt::CaseInsensitive) == 0)
            return 2;
    }
    return std::nullopt;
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

std::optional<qint64> importTimeOf(const QString& text, qint64 offsetSec)
{
    static const QStringList formats{
        "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd H:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd H:mm",
        "yyyy/M/d H:mm:ss",    "yyyy/M/d H:mm",      "yyyy-M-d H:mm:ss", "yyyy-M-d H:mm",
        "yyyy-MM-dd",          "yyyy/M/d",           "yyyy-M-d"};
    const QString t = text.simplified();
    for (const QString& format : formats) {
        QDateTime at = QDateTime::fromString(t, format);
        if (at.isValid()) {
            at.setTimeSpec(Qt::UTC);
            return at.toSecsSinceEpoch() - offsetSec;
        }
    }
    return std::nullopt;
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

} // namespace

std::optional<ImportCsvBills> ImportCsvBills::read(const QByteArray& bytes, qint64 offsetSec)
{
    const QList<QStringList> rows = ImportCsvReader::read(bytes);
    // Exports open with lines about the account and the period; the header
    // is the first row naming both a time and an amount column.
    int headerRow = -1;
    for (int i = 0; i < rows.size() && headerRow < 0; ++i) {
        if (importColumnOf(rows.at(i), kImportTimeTitles) >= 0 &&
            importColumnOf(rows.at(i), kImportMoneyTitles) >= 0)
            headerRow = i;
    }
    if (headerRow < 0)
        return std::nullopt;
    const QStringList& header = rows.at(headerRow);
    const int time = importColumnOf(header, kImportTimeTitles);
    const int money = importColumnOf(header, kImportMoneyTitles);
    const int type = importColumnOf(header, kImportTypeTitles);
    const int cate = importColumnOf(header, kImportCateTitles);
    const int sub = importColumnOf(header, kImportSubCateTitles);
    const int kind = importColumnOf(header, kImportKindTitles);
    const int account = importColumnOf(header, kImportAccountTitles);
    const int target = importColumnOf(header, kImportTargetTitles);
    const int party = importColumnOf(header, kImportPartyTitles);
    const int goods = importColumnOf(header, kImportGoodsTitles);
    const int remark = importColumnOf(header, kImportRemarkTitles);
    const int status = importColumnOf(header, kImportStatusTitles);

    ImportCsvBills parsed;
    // Names seen so far, so that each row is looked up once, whatever the number of names.
    QSet<QPair<QString, int>> catesSeen;
    QSet<QString> accountsSeen;
    for (int i = headerRow + 1; i < rows.size(); ++i) {
        const QStringList& row = rows.at(i);
        const QString state = importCell(row, status);
        if (state.contains(QStringLiteral("关闭")) || state.contains(QStringLiteral("失败")))
            continue;
        const std::optional<qint64> at = importTimeOf(importCell(row, time), offsetSec);
        std::optional<double> amount = importMoneyOf(importCell(row, money));
        if (!at || !amount)
            continue;
        if (!AmountLimits::fits(*amount) && parsed.beyondLimitsRow == 0)
            parsed.beyondLimitsRow = i + 1;
        std::optional<int> billType;
        if (type >= 0) {
            billType = importTypeOf(importCell(row, type));
        } else {
            billType = *amount < 0 ? 0 : 1;
        }
        // Rows that move nothing in or out (a platform's "neither" marks) are left out.
        if (!billType)
            continue;
        QJsonObject bill{{QStringLiteral("type"), *billType},
                         {QStringLiteral("money"), std::fabs(*amount)},
                         {QStringLiteral("time"), *at}};
        QString cateName = importCell(row, cate);
        if (cateName.isEmpty() || cateName == QLatin1String("/"))
            cateName = importCell(row, kind);
        const QString subName = importCell(row, sub);
        const QString from = importCell(row, account);
        const QString to = importCell(row, target);
        const QString text =
            importJoined({importCell(row, party), importCell(row, goods), importCell(row, remark)});
        if (!text.isEmpty())
            bill.insert(QStringLiteral("remark"), text);
        if (*billType != 2 && !cateName.isEmpty() && cateName != QLatin1String("/")) {
            bill.insert(QStringLiteral("catename"), subName.isEmpty() ? cateName : subName);
            bill.insert(QStringLiteral("_cate"), cateName);
            if (!subName.isEmpty())
                bill.insert(QStringLiteral("_sub"), subName);
            const QPair<QString, int> key(cateName, *billType);
            if (!catesSeen.contains(key)) {
                catesSeen.insert(key);
                parsed.cates << key;
            }
        }
        for (const QString& name : {from, *billType == 2 ? to : QString()}) {
            if (!name.isEmpty() && name != QLatin1String("/") && !accountsSeen.contains(name)) {
                accountsSeen.insert(name);
                parsed.accounts << name;
            }
        }
        if (!from.isEmpty() && from != QLatin1String("/"))
            bill.insert(QStringLiteral("fromact"), from);
        if (*billType == 2 && !to.isEmpty())
            bill.insert(QStringLiteral("targetact"), to);
        parsed.bills << bill;
    }
    return parsed;
}

} // namespace zv::server
