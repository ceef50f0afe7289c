#include "ui/export/csv_exporter.h"

#include "core/device_utils.h"
#include "i18n/s.h"
#include "model/category.h"
#include "net/account_manager.h"
#include "net/currency_helper.h"

#include <QDateTime>
#include <QSaveFile>

#include <QCoroTimer>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zv {

// Named, not anonymous: the export coroutine's frame keeps one.
namespace csv_detail {

void appendTwo(QString& out, int value)
{
    out += QChar(u'0' + value / 10);
    out += QChar(u'0' + value % 10);
}

/// Local times as "yyyy-MM-dd HH:mm:ss". Bills come sorted, so most share
/// the day of the one before: the day's text is kept while the bill falls
/// inside a day of exactly 24 hours with one UTC offset.
class LocalTimeTexts
{
public:
    QString text(qint64 sec)
    {
        if (sec < m_dayStart || sec >= m_dayEnd)
            enterDay(sec);
        if (m_dayEnd <= m_dayStart)
            return QDateTime::fromSecsSinceEpoch(sec).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const int inDay = int(sec - m_dayStart);
        QString out = m_date;
        appendTwo(out, inDay / 3600);
        out += u':';
        appendTwo(out, inDay / 60 % 60);
        out += u':';
        appendTwo(out, inDay % 60);
        return out;
    }

private:
    void enterDay(qint64 sec)
    {
        const QDate day = QDateTime::fromSecsSinceEpoch(sec).date();
        const QDateTime start = day.startOfDay();
        const QDateTime end = day.addDays(1).startOfDay();
        m_dayStart = start.toSecsSinceEpoch();
        m_dayEnd = end.toSecsSinceEpoch();
        if (m_dayEnd - m_dayStart != 86400 || start.offsetFromUtc() != end.offsetFromUtc()
            || start.time() != QTime(0, 0)) {
            m_dayEnd = m_dayStart; // a day with a clock change: every bill on its own
            return;
        }
        m_date = day.toString(QStringLiteral("yyyy-MM-dd")) + u' ';
    }

    qint64 m_dayStart = 1;
    qint64 m_dayEnd = 0;
    QString m_date;
};

} // namespace csv_detail

using csv_detail::LocalTimeTexts;

namespace {

// The column titles and the fixed cell texts are part of the file format:
// spreadsheets and importers read them whatever the interface language.
// They are spelled as escapes so that no Chinese user text hides among them.
constexpr const char16_t* kTitles[] = {
    u"ID",
    u"\u65f6\u95f4",             // 时间
    u"\u5206\u7c7b",             // 分类
    u"\u4e8c\u7ea7\u5206\u7c7b", // 二级分类
    u"\u7c7b\u578b",             // 类型
    u"\u91d1\u989d",             // 金额
    u"\u5e01\u79cd",             // 币种
    u"\u8d26\u6237"
    u"1", // 账户1
    u"\u8d26\u6237"
    u"2",                        // 账户2
    u"\u5907\u6ce8",             // 备注
    u"\u5df2\u62a5\u9500",       // 已报销
    u"\u624b\u7eed\u8d39",       // 手续费
    u"\u4f18\u60e0\u5238",       // 优惠券
    u"\u8bb0\u8d26\u8005",       // 记账者
    u"\u8d26\u5355\u6807\u8bb0", // 账单标记
    u"\u8d26\u5355\u56fe\u7247", // 账单图片
    u"\u5173\u8054\u8d26\u5355", // 关联账单
};
constexpr int kColumns = int(std::size(kTitles));

constexpr const char16_t* kReimbursed = u"\u662f";                              // 是
constexpr const char16_t* kFlagBoth = u"\u4e0d\u8ba1\u6536\u652f&\u9884\u7b97"; // 不计收支&预算
constexpr const char16_t* kFlagNotCount = u"\u4e0d\u8ba1\u6536\u652f";          // 不计收支
constexpr const char16_t* kFlagNotBudget = u"\u4e0d\u8ba1\u9884\u7b97";         // 不计预算

constexpr const char* kBom = "\xEF\xBB\xBF";

QString text16(const char16_t* text)
{
    return QString::fromUtf16(text);
}

QString nameOrOther(const std::shared_ptr<const Category>& category)
{
    if (category && category->name && !category->name->isEmpty())
        return *category->name;
    return S::bill_type_other();
}

QString moneyOrEmpty(bool shown, double value)
{
    return shown ? CsvExporter::numberText(value) : QString();
}

} // namespace

CsvExporter::CsvExporter(QString file) : BaseExporter(std::move(file)) {}

QCoro::Task<ExportOutcome> CsvExporter::startExport(QWidget* context, QList<Bill> bills)
{
    Q_UNUSED(context)
    const QByteArray text = buildCsv(bills);
    co_return save2File({QByteArray(kBom), text});
}

QCoro::Task<ExportOutcome> CsvExporter::startExport(ExportBillSource& source, QPointer<const QObject> owner)
{
    // Written as it is read, a month at a time: the whole text of a large
    // ledger is never held, and the event loop gets a turn between months.
    QSaveFile out(file());
    if (!out.open(QIODevice::WriteOnly))
        co_return ExportOutcome{false, out.errorString()};
    QString text;
    appendTitleRow(text);
    std::optional<ExportOutcome> failed = writePart(out, QByteArray(kBom) + text.toUtf8());
    const bool cn = chineseMain();
    LocalTimeTexts times;
    while (!failed && !source.atEnd()) {
        const DbResult<QList<Bill>> bills = source.next();
        if (!bills) {
            out.cancelWriting();
            co_return ExportOutcome{false, bills.error()};
        }
        // Emptied, not freed: the month's text takes the room of the last.
        text.resize(0);
        text.reserve(bills.value().size() * 160);
        for (const Bill& bill : bills.value())
            appendRow(text, rowOf(bill, times.text(bill.time), cn));
        failed = writePart(out, text.toUtf8());
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (!owner) {
            out.cancelWriting();
            co_return ExportOutcome{false, {}};
        }
    }
    if (failed)
        co_return *failed;
    if (!out.commit())
        co_return ExportOutcome{false, out.errorString()};
    co_return ExportOutcome{true, {}};
}

QByteArray CsvExporter::buildCsv(const QList<Bill>& bills) const
{
    QString out;
    out.reserve((bills.size() + 1) * 160);
    appendTitleRow(out);
    const bool cn = chineseMain();
    LocalTimeTexts times;
    for (const Bill& bill : bills)
        appendRow(out, rowOf(bill, times.text(bill.time), cn));
    return out.toUtf8();
}

void CsvExporter::appendTitleRow(QString& out)
{
    const QStringList titles = getCsvTitle();
    for (int i = 0; i < kColumns; ++i) {
        if (i)
            out += u',';
        appendField(out, titles.at(i));
    }
}

void CsvExporter::appendRow(QString& out, const QStringList& row)
{
    // Most rows quote nothing: their texts are copied in one go, which
    // costs a fraction of appending seventeen texts and sixteen commas.
    qsizetype length = 2 + kColumns - 1;
    bool plain = true;
    for (int i = 0; i < kColumns && plain; ++i) {
        const QString& field = row.at(i);
        plain = std::none_of(field.cbegin(), field.cend(),
                             [](QChar c) { return c == u',' || c == u'"' || c == u'\r' || c == u'\n'; });
        length += field.size();
    }
    if (plain) {
        const qsizetype at = out.size();
        out.resize(at + length);
        QChar* p = out.data() + at;
        *p++ = u'\r';
        *p++ = u'\n';
        for (int i = 0; i < kColumns; ++i) {
            if (i)
                *p++ = u',';
            const QString& field = row.at(i);
            p = std::copy(field.cbegin(), field.cend(), p);
        }
        return;
    }
    out += u"\r\n";
    for (int i = 0; i < kColumns; ++i) {
        if (i)
            out += u',';
        appendField(out, row.at(i));
    }
}

QStringList CsvExporter::getCsvTitle()
{
    QStringList titles;
    titles.reserve(kColumns);
    for (const char16_t* title : kTitles)
        titles << text16(title);
    return titles;
}

QStringList CsvExporter::parseData(const Bill& bill) const
{
    return rowOf(bill, LocalTimeTexts().text(bill.time), chineseMain());
}

QStringList CsvExporter::rowOf(const Bill& bill, const QString& time, bool isChineseMain)
{
    QString first;
    QString second;
    if (bill.parentCategory) {
        first = bill.parentCategory->name.value_or(QString());
        second = nameOrOther(bill.category);
    } else {
        first = nameOrOther(bill.category);
    }
    const double fee = bill.extra ? bill.extra->transfee : 0;
    QStringList row;
    row.reserve(kColumns);
    row << wrapBillId(bill.id)                                                            // ID
        << time
        << guardFormula(first) << guardFormula(second)                                    // categories
        << guardFormula(bill.getTitle(false))                                             // type
        << numberText(bill.money)                                                          // amount
        << guardFormula(CurrencyHelper::getBillCurrencySymbol(bill))                       // currency
        << guardFormula(bill.fromact.value_or(QString()))                                  // account 1
        << guardFormula(bill.targetact.value_or(QString()))                                // account 2
        << guardFormula(bill.remark.value_or(QString()))                                   // remark
        << (bill.type == Bill::kBaoxiao && bill.hasBaoxiaoedCompat() ? text16(kReimbursed) : QString())
        << moneyOrEmpty(fee > 0, fee)                                                      // fee
        << moneyOrEmpty(fee < 0, -fee)                                                     // coupon
        << guardFormula(parseUserName(bill))                                               // member
        << parseBillFlag(bill.extra, isChineseMain)                                    // flag
        << guardFormula(parseRealImageUrls(bill.images))                                   // images
        << getSourceBillId(bill).value_or(QString());                                      // source bill
    return row;
}

QString CsvExporter::wrapBillId(qint64 id)
{
    return QStringLiteral("zv") + QString::number(id);
}

std::optional<QString> CsvExporter::getSourceBillId(const Bill& bill)
{
    if (!bill.extra)
        return std::nullopt;
    if (bill.extra->bxsid > 0)
        return wrapBillId(bill.extra->bxsid);
    if (bill.extra->refundsid > 0)
        return wrapBillId(bill.extra->refundsid);
    return std::nullopt;
}

QString CsvExporter::parseRealImageUrls(const std::optional<QStringList>& images)
{
    if (!images)
        return {};
    QStringList urls;
    for (const QString& name : *images) {
        if (const std::optional<QString> url = Bill::getImageUrls(name, false))
            urls << *url;
    }
    return urls.join(u',');
}

QString CsvExporter::parseBillFlag(const std::optional<BillExtra>& extra, bool isChineseMain)
{
    if (!extra)
        return {};
    const bool notCount = extra->isHasFlag(BillExtra::kFlagNotCount);
    const bool notBudget = extra->isHasFlag(BillExtra::kFlagNotBudget);
    if (notCount && notBudget)
        return isChineseMain ? text16(kFlagBoth) : QStringLiteral("nc&nb");
    if (notCount)
        return isChineseMain ? text16(kFlagNotCount) : QStringLiteral("nc");
    if (notBudget)
        return isChineseMain ? text16(kFlagNotBudget) : QStringLiteral("nb");
    return {};
}

QString CsvExporter::parseUserName(const Bill& bill)
{
    if (bill.userName)
        return *bill.userName;
    const AccountManager& account = AccountManager::instance();
    if (bill.userid == account.userId() && account.user())
        return account.user()->name.value_or(QString());
    return {};
}

QString CsvExporter::numberText(double value)
{
    char buffer[64];
    const double size = std::fabs(value);
    if (!std::isfinite(value)) {
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        return QString::fromLatin1(buffer, end - buffer);
    }
    if (size != 0 && (size < 1e-6 || size >= 1e21)) {
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
        QString text = QString::fromLatin1(buffer, end - buffer);
        // "1e-07" -> "1e-7": the exponent without padding.
        const qsizetype e = text.indexOf(u'e');
        qsizetype digits = e + 2;
        while (digits < text.size() - 1 && text.at(digits) == u'0')
            text.remove(digits, 1);
        return text;
    }
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
    QString text = QString::fromLatin1(buffer, end - buffer);
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

QString CsvExporter::guardFormula(const QString& text)
{
    if (text.isEmpty())
        return text;
    switch (text.front().unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
        return QChar(u'\'') + text;
    default:
        return text;
    }
}

void CsvExporter::appendField(QString& out, const QString& field)
{
    bool quote = false;
    for (const QChar c : field) {
        const char16_t u = c.unicode();
        if (u == u',' || u == u'"' || u == u'\r' || u == u'\n') {
            quote = true;
            break;
        }
    }
    if (!quote) {
        out += field;
        return;
    }
    out += u'"';
    for (const QChar c : field) {
        if (c == u'"')
            out += u'"';
        out += c;
    }
    out += u'"';
}

bool CsvExporter::chineseMain() const
{
    return m_chineseMain.value_or(DeviceUtils::isChineseMain());
}

} // namespace zv
