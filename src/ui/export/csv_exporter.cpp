#include "ui/export/csv_exporter.h"

#include "core/device_utils.h"
#include "core/image_host_config.h"
#include "core/user_api_configs.h"
#include "i18n/s.h"
#include "model/category.h"
#include "net/account_manager.h"
#include "net/currency_helper.h"
#include "ui/export/export_read_ahead.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSaveFile>

#include <QCoroTimer>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

namespace zv {

// Named, not anonymous: the export coroutine's frame keeps one.
namespace csv_detail {

/// Local times as "yyyy-MM-dd HH:mm:ss", appended as bytes. The text of a
/// day is kept for the bills that fall inside it while the day has exactly
/// 24 hours with one UTC offset; a month's rows read in storage order move
/// between its days, so every day of a month is kept, not only the last.
class LocalTimeTexts
{
public:
    /// Writes the time's text (at most 64 bytes) at `p`; returns its end.
    char* write(char* p, qint64 sec)
    {
        const Day& day = dayOf(sec);
        if (!day.regular) {
            // A day with a clock change: every bill on its own.
            const QByteArray text =
                QDateTime::fromSecsSinceEpoch(sec).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
            return std::copy(text.cbegin(), text.cbegin() + std::min<qsizetype>(text.size(), 64), p);
        }
        const int inDay = int(sec - day.start);
        p = std::copy(day.date.cbegin(), day.date.cend(), p);
        p = two(p, inDay / 3600);
        *p++ = ':';
        p = two(p, inDay / 60 % 60);
        *p++ = ':';
        return two(p, inDay % 60);
    }

    QString text(qint64 sec)
    {
        char buffer[64];
        return QString::fromUtf8(buffer, write(buffer, sec) - buffer);
    }

private:
    struct Day
    {
        qint64 start = 1;
        qint64 end = 0;
        bool regular = false;
        QByteArray date;

        bool holds(qint64 sec) const { return sec >= start && sec < end; }
    };

    /// A month's days and one more.
    static constexpr int kDays = 32;

    static char* two(char* p, int value)
    {
        *p++ = char('0' + value / 10);
        *p++ = char('0' + value % 10);
        return p;
    }

    const Day& dayOf(qint64 sec)
    {
        if (m_days[m_last].holds(sec))
            return m_days[m_last];
        for (int i = 0; i < kDays; ++i) {
            if (m_days[i].holds(sec)) {
                m_last = i;
                return m_days[i];
            }
        }
        m_last = m_nextSlot;
        m_nextSlot = (m_nextSlot + 1) % kDays;
        Day& day = m_days[m_last];
        const QDate date = QDateTime::fromSecsSinceEpoch(sec).date();
        const QDateTime start = date.startOfDay();
        const QDateTime end = date.addDays(1).startOfDay();
        day.start = start.toSecsSinceEpoch();
        day.end = end.toSecsSinceEpoch();
        day.regular = day.end - day.start == 86400 && start.offsetFromUtc() == end.offsetFromUtc() &&
                      start.time() == QTime(0, 0);
        day.date = day.regular ? date.toString(QStringLiteral("yyyy-MM-dd")).toUtf8() + ' ' : QByteArray();
        return day;
    }

    std::array<Day, kDays> m_days;
    int m_last = 0;
    int m_nextSlot = 0;
};

/// The number's text (see CsvExporter::numberText) into `buffer`; returns its end.
char* numberChars(char* buffer, char* last, double value)
{
    const double size = std::fabs(value);
    if (!std::isfinite(value))
        return std::to_chars(buffer, last, value).ptr;
    if (size != 0 && (size < 1e-6 || size >= 1e21)) {
        char* end = std::to_chars(buffer, last, value, std::chars_format::scientific).ptr;
        // "1e-07" -> "1e-7": the exponent without padding.
        char* digits = std::find(buffer, end, 'e') + 2;
        char* firstKept = digits;
        while (firstKept < end - 1 && *firstKept == '0')
            ++firstKept;
        return std::copy(firstKept, end, digits);
    }
    char* end = std::to_chars(buffer, last, value, std::chars_format::fixed).ptr;
    if (std::find(buffer, end, '.') == end) {
        *end++ = '.';
        *end++ = '0';
    }
    return end;
}

/// Writes "zv" and the id at `p`; returns the end (at most 22 bytes).
char* writeBillId(char* p, qint64 id)
{
    *p++ = 'z';
    *p++ = 'v';
    return std::to_chars(p, p + 20, id).ptr;
}

/// Writes the text as UTF-8 at `p` (at most three bytes a unit); returns
/// the end. Lone surrogates take Qt's own conversion so the bytes match
/// QString::toUtf8 in every case.
char* writeUtf8(char* p, QStringView text)
{
    char* const start = p;
    const char16_t* src = text.utf16();
    const char16_t* const end = src + text.size();
    for (; src != end; ++src) {
        const char16_t u = *src;
        if (u < 0x80) {
            *p++ = char(u);
        } else if (u < 0x800) {
            *p++ = char(0xC0 | (u >> 6));
            *p++ = char(0x80 | (u & 0x3F));
        } else if (u < 0xD800 || u > 0xDFFF) {
            *p++ = char(0xE0 | (u >> 12));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        } else if (u < 0xDC00 && src + 1 != end && src[1] >= 0xDC00 && src[1] <= 0xDFFF) {
            const char32_t c = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(src[1]) - 0xDC00);
            ++src;
            *p++ = char(0xF0 | (c >> 18));
            *p++ = char(0x80 | ((c >> 12) & 0x3F));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        } else {
            const QByteArray bytes = text.toUtf8();
            return std::copy(bytes.cbegin(), bytes.cend(), start);
        }
    }
    return p;
}

inline bool startsLikeFormula(QStringView text)
{
    if (text.isEmpty())
        return false;
    switch (text.front().unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
        return true;
    default:
        return false;
    }
}

/// The most bytes writeCell takes for the text: three a unit, one more for
/// each quote doubled, the apostrophe and the two quotes around.
inline qsizetype cellBound(QStringView text)
{
    return text.size() * 4 + 3;
}

/// Writes one text cell at `p`, guarded against formulas when asked and
/// quoted when it holds a comma, a double quote, CR or LF; returns the end.
char* writeCell(char* p, QStringView text, bool guard)
{
    char* const start = p;
    if (guard && startsLikeFormula(text))
        *p++ = '\'';
    p = writeUtf8(p, text);
    const auto special = [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; };
    if (std::none_of(start, p, special))
        return p;
    const std::string cell(start, p);
    p = start;
    *p++ = '"';
    for (const char c : cell) {
        if (c == '"')
            *p++ = '"';
        *p++ = c;
    }
    *p++ = '"';
    return p;
}

} // namespace csv_detail

using csv_detail::cellBound;
using csv_detail::LocalTimeTexts;
using csv_detail::numberChars;
using csv_detail::writeBillId;
using csv_detail::writeCell;
using csv_detail::writeUtf8;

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

/// Written bytes handed to the disk at a time while the export goes on.
constexpr qint64 kWriteBackBytes = qint64(8) << 20;

/// Hands what was written so far to the disk without waiting for it: the
/// commit's sync, which the result waits for, then finds little left to
/// write. Elsewhere than on Linux the commit writes it all.
void startWriteBack(QSaveFile& out, qint64& handedOver)
{
#ifdef Q_OS_LINUX
    if (!out.flush())
        return;
    const qint64 end = out.pos();
    const int fd = out.handle();
    if (fd >= 0 && end > handedOver &&
        ::sync_file_range(fd, handedOver, end - handedOver, SYNC_FILE_RANGE_WRITE) == 0)
        handedOver = end;
#else
    Q_UNUSED(out)
    Q_UNUSED(handedOver)
#endif
}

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

namespace csv_detail {

/// What a row's texts take from outside the bill, read once on the UI
/// thread: the rows of a large export are made on the read-ahead's worker
/// threads, which must not read settings or the signed-in account that the
/// UI thread may change meanwhile.
struct RowContext
{
    bool chineseMain = false;
    QString baseCurrency;
    QString other;
    QString selfId;
    std::optional<QString> selfName;

    static RowContext current(bool chineseMain)
    {
        RowContext context;
        context.chineseMain = chineseMain;
        context.baseCurrency = UserApiConfigs::getBaseCurrency();
        context.other = S::bill_type_other();
        const AccountManager& account = AccountManager::instance();
        context.selfId = account.userId();
        if (account.user())
            context.selfName = account.user()->name.value_or(QString());
        // Read here first: the host is made on first use, and the workers
        // only read it (it changes on the user's choice in the settings).
        (void)ImageHostConfig::getImageHost();
        return context;
    }

    QString nameOrOther(const std::shared_ptr<const Category>& category) const
    {
        if (category && category->name && !category->name->isEmpty())
            return *category->name;
        return other;
    }

    /// As CsvExporter::parseUserName, with the account read beforehand.
    QString userName(const Bill& bill) const
    {
        if (bill.userName)
            return *bill.userName;
        if (bill.userid == selfId && selfName)
            return *selfName;
        return {};
    }
};

} // namespace csv_detail

using csv_detail::RowContext;

namespace {

/// CR LF, then the bill's row, written straight as UTF-8 into room sized
/// once for the row: a million bills are exported without a text or a list
/// per cell.
void appendRowBytes(QByteArray& out, const Bill& bill, LocalTimeTexts& times, const RowContext& context)
{
    const auto view = [](const std::optional<QString>& text) {
        return text ? QStringView(*text) : QStringView();
    };
    QString first;
    QString second;
    if (bill.parentCategory) {
        first = bill.parentCategory->name.value_or(QString());
        second = context.nameOrOther(bill.category);
    } else {
        first = context.nameOrOther(bill.category);
    }
    const QString title = bill.getTitle(false);
    const QString currency = CurrencyHelper::getBillCurrencySymbol(bill, context.baseCurrency);
    const QString member = context.userName(bill);
    const QString flag = bill.extra ? CsvExporter::parseBillFlag(bill.extra, context.chineseMain) : QString();
    const QString images = bill.images ? CsvExporter::parseRealImageUrls(bill.images) : QString();
    const double fee = bill.extra ? bill.extra->transfee : 0;

    // Two line-break bytes, 16 commas, the id, the time, three numbers, the
    // reimbursed mark, the source id and the text cells.
    const qsizetype bound = 2 + 16 + 22 + 64 + 3 * 64 + 16 + 22 + cellBound(first) + cellBound(second) +
                            cellBound(title) + cellBound(currency) + cellBound(view(bill.fromact)) +
                            cellBound(view(bill.targetact)) + cellBound(view(bill.remark)) +
                            cellBound(member) + cellBound(flag) + cellBound(images);
    const qsizetype at = out.size();
    out.resize(at + bound);
    char* const begin = out.data();
    char* p = begin + at;
    *p++ = '\r';
    *p++ = '\n';
    p = writeBillId(p, bill.id);
    *p++ = ',';
    p = times.write(p, bill.time);
    *p++ = ',';
    p = writeCell(p, first, true);
    *p++ = ',';
    p = writeCell(p, second, true);
    *p++ = ',';
    p = writeCell(p, title, true);
    *p++ = ',';
    p = numberChars(p, p + 62, bill.money);
    *p++ = ',';
    p = writeCell(p, currency, true);
    *p++ = ',';
    p = writeCell(p, view(bill.fromact), true);
    *p++ = ',';
    p = writeCell(p, view(bill.targetact), true);
    *p++ = ',';
    p = writeCell(p, view(bill.remark), true);
    *p++ = ',';
    if (bill.type == Bill::kBaoxiao && bill.hasBaoxiaoedCompat())
        p = writeUtf8(p, QStringView(kReimbursed));
    *p++ = ',';
    if (fee > 0)
        p = numberChars(p, p + 62, fee);
    *p++ = ',';
    if (fee < 0)
        p = numberChars(p, p + 62, -fee);
    *p++ = ',';
    p = writeCell(p, member, true);
    *p++ = ',';
    p = writeCell(p, flag, false);
    *p++ = ',';
    p = writeCell(p, images, true);
    *p++ = ',';
    if (bill.extra) {
        if (bill.extra->bxsid > 0)
            p = writeBillId(p, bill.extra->bxsid);
        else if (bill.extra->refundsid > 0)
            p = writeBillId(p, bill.extra->refundsid);
    }
    out.resize(p - begin);
}

} // namespace

CsvExporter::CsvExporter(QString file) : BaseExporter(std::move(file)) {}

QCoro::Task<ExportOutcome> CsvExporter::startExport(QWidget* context, QList<Bill> bills)
{
    Q_UNUSED(context)
    const QByteArray text = buildCsv(bills);
    co_return save2File({QByteArray(kBom), text});
}

QCoro::Task<ExportOutcome> CsvExporter::startExport(ExportBillSource& source, QPointer<const QObject> owner,
                                                    std::function<void(qint64 written)> progress,
                                                    std::function<bool()> cancelled)
{
    // Written as it is read, a month at a time: the whole text of a large
    // ledger is never held, and the event loop gets a turn between months.
    QSaveFile out(file());
    if (!out.open(QIODevice::WriteOnly))
        co_return ExportOutcome{false, out.errorString()};
    QString titles;
    appendTitleRow(titles);
    std::optional<ExportOutcome> failed = writePart(out, QByteArray(kBom) + titles.toUtf8());
    // The rows are made where the month is read, on the read-ahead's
    // workers: this thread only writes them and keeps the window painting.
    const ExportBillSource::MonthText text = monthText(m_chineseMain);
    if (!source.readingAhead())
        source.readAhead(ExportReadAhead::workersForThisMachine(), text);
    bool halted = false;
    qint64 handedOver = 0;
    QElapsedTimer turn;
    turn.start();
    while (!failed && !halted && !source.atEnd()) {
        if (!source.nextReady()) {
            co_await source.waitForNext();
            turn.restart();
            halted = !owner || (cancelled && cancelled());
            continue;
        }
        DbResult<ExportMonth> month = source.nextMonth();
        if (!month) {
            source.stopReadAhead();
            out.cancelWriting();
            co_return ExportOutcome{false, month.error()};
        }
        // A month read here (the first, found before the file was chosen)
        // has its rows made here.
        if (!month.value().hasText)
            month.value().text = ExportBillSource::textOf(month.value().bills, text);
        failed = writePart(out, month.value().text);
        if (!failed && out.pos() - handedOver >= kWriteBackBytes)
            startWriteBack(out, handedOver);
        if (progress)
            progress(source.billsRead());
        if (cancelled && cancelled()) {
            halted = true;
        } else if (turn.elapsed() >= kTurnMs || !source.nextReady()) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
            turn.restart();
            halted = !owner || (cancelled && cancelled());
        }
    }
    source.stopReadAhead();
    // The months may all have been ready without a turn of the event loop:
    // an owner gone by now still means nothing is written over.
    if (halted || !owner) {
        out.cancelWriting();
        co_return ExportOutcome{false, {}, true};
    }
    if (failed)
        co_return *failed;
    // The commit waits for the disk (the whole file flushed and synced):
    // on a thread of its own, so that the window keeps painting.
    bool committed = false;
    const std::function<void()> commit = [&out, &committed] { committed = out.commit(); };
    co_await ExportReadAhead::runOnWorker(commit);
    if (!committed)
        co_return ExportOutcome{false, out.errorString()};
    co_return ExportOutcome{true, {}};
}

ExportBillSource::MonthText CsvExporter::monthText(std::optional<bool> chineseMain)
{
    const RowContext context = RowContext::current(chineseMain.value_or(DeviceUtils::isChineseMain()));
    return [context] {
        return ExportBillSource::RowText(
            [context, times = LocalTimeTexts()](QByteArray& text, const Bill& bill) mutable {
                appendRowBytes(text, bill, times, context);
            });
    };
}

QByteArray CsvExporter::buildCsv(const QList<Bill>& bills) const
{
    QString titles;
    appendTitleRow(titles);
    QByteArray out = titles.toUtf8();
    out.reserve((bills.size() + 1) * 160);
    const RowContext context = RowContext::current(chineseMain());
    LocalTimeTexts times;
    for (const Bill& bill : bills)
        appendRowBytes(out, bill, times, context);
    return out;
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
    return QString::fromLatin1(buffer,
                               csv_detail::numberChars(buffer, buffer + sizeof buffer - 2, value) - buffer);
}

QString CsvExporter::guardFormula(const QString& text)
{
    return csv_detail::startsLikeFormula(text) ? QChar(u'\'') + text : text;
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
