/*
 * Reads and writes an asset's credit-card data and works out repayment days from it. The form of
 * the repayment text decides the path: isLaterPayDate tells the relative form from the fixed one
 * and getPayDateInt extracts the number. The display text and the next date both build on these
 * two, and the date starts from the current day given by Clock.
 */
#include "model/credit_info.h"

#include "core/clock.h"
#include "core/date_utils.h"
#include "i18n/s.h"
#include "model/json_read.h"
#include "model/json_utils.h"

#include <QDebug>

namespace zv {

namespace {

// The date (year, month, day) with calendar normalisation: month 13 is
// January of the next year and a day past the month's end runs into the
// following month.
QDate normalisedDate(int year, int month, int day)
{
    // For 2023, month 14, day 30, thirteen months after 1 January 2023 is 1 February 2024, and 29
    // days later is 1 March 2024.
    return QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
}

} // namespace

ReadResult<CreditInfo> CreditInfo::fromJson(const QJsonObject& json)
{
    if (json.isEmpty())
        return ReadResult<CreditInfo>::none();
    JsonReader r(json, "CreditInfo");
    CreditInfo c;
    c.statedate = r.int32OrNull(QStringLiteral("statedate"), -1);
    if (r.has(QStringLiteral("paydate2"))) {
        c.paydate2 = r.textOrNull(QStringLiteral("paydate2"));
    } else if (r.has(QStringLiteral("paydate"))) {
        c.paydate2 = QString::number(r.integerOr(QStringLiteral("paydate"), -1));
    }
    c.limit = r.numberOr(QStringLiteral("limit"), -1);
    c.shareid = r.integerOrNull(QStringLiteral("shareid"));
    c.statein = r.int32Or(QStringLiteral("statein"), 0);
    return r.finish(std::move(c));
}

QJsonObject CreditInfo::toJson() const
{
    QJsonObject o{
        {QStringLiteral("statedate"), json::fromInteger(statedate)},
        {QStringLiteral("paydate2"), json::fromText(paydate2)},
        {QStringLiteral("limit"), limit},
        {QStringLiteral("statein"), statein},
    };
    // Unlike paydate2, which is written as null when unset, this key is left out altogether.
    if (shareid)
        o.insert(QStringLiteral("shareid"), *shareid);
    return o;
}

bool CreditInfo::isLaterPayDate(const std::optional<QString>& paydate)
{
    return paydate && paydate->endsWith(QLatin1Char('d'));
}

int CreditInfo::getPayDateInt(const std::optional<QString>& paydate)
{
    if (!paydate)
        return 0;
    // Field 0 is the part before the first "d": "10d" gives "10". The fixed form is parsed whole.
    const QString digits = isLaterPayDate(paydate) ? paydate->section(QLatin1Char('d'), 0, 0) : *paydate;
    bool ok = false;
    const int n = digits.toInt(&ok);
    if (!ok) {
        qDebug() << "CreditInfo: unreadable repayment day" << *paydate;
        return 0;
    }
    return n;
}

QString CreditInfo::buildPayDate(int day, bool fixed)
{
    return fixed ? QString::number(day) : QString::number(day) + QLatin1Char('d');
}

QString CreditInfo::getPayDateDisplay(const std::optional<QString>& paydate)
{
    const int n = getPayDateInt(paydate);
    if (isLaterPayDate(paydate))
        return S::account_pay_date_xdays_prefix() + QString::number(n) + S::account_pay_date_xdays_suffix();
    return S::account_pay_date_fix_prefix() + twoDigits(n) + S::account_pay_date_fix_suffix();
}

std::optional<QDateTime> CreditInfo::getNextPayDate() const
{
    // An empty text has to stop here: getPayDateInt would make it 0, and day 0 of next month
    // normalises to the last day of this one.
    if (!statedate || !paydate2 || paydate2->isEmpty())
        return std::nullopt;
    const QDate today = Clock::instance().now().date();
    const int n = getPayDateInt(paydate2);
    if (isLaterPayDate(paydate2)) {
        // Calendar days, so a daylight-saving change cannot shift the date.
        const QDate d = normalisedDate(today.year(), today.month(), *statedate).addDays(n);
        if (d >= today)
            return d.startOfDay();
        // With statement day 5, "10d" and today 20 March, 15 March has passed, so 5 April plus 10
        // days gives 15 April.
        return normalisedDate(today.year(), today.month() + 1, *statedate).addDays(n).startOfDay();
    }
    // A fixed day equal to today still counts as the next one. On 20 December a fixed day 5 asks
    // for month 13, which normalisedDate turns into 5 January.
    if (n < today.day())
        return normalisedDate(today.year(), today.month() + 1, n).startOfDay();
    return normalisedDate(today.year(), today.month(), n).startOfDay();
}

} // namespace zv
