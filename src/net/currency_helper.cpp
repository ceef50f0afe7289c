/*
 * Maps currency codes to display signs and picks the sign or code that fits the base currency, an
 * asset or a bill. Look-ups go through a hash built once from a constant table, with one
 * placeholder for unknown codes. The base currency and the multi-currency switch are asked for
 * when needed, except for the common sign, which is cached. Code that changes either setting must
 * therefore call resetBaseCurrency() or forgetCommonCurrencySign(), or the old sign stays in use.
 */
#include "net/currency_helper.h"

#include "core/format_money.h"
#include "core/user_api_configs.h"
#include "model/bill.h"

#include <QHash>
#include <iterator>

namespace zv {

namespace {

// Plain pointers to string literals let the whole table be a compile-time constant; QString
// objects are made only when the hash is built.
struct SignEntry
{
    const char16_t* code;
    const char16_t* sign;
};

// ISO 4217 codes and the short signs shown in front of amounts. Several
// codes share a sign on purpose.
constexpr SignEntry kSigns[] = {
    {u"USD", u"$"},    {u"AUD", u"A$"},   {u"BRL", u"R$"},   {u"CAD", u"C$"},     {u"CHF", u"Fr"},
    {u"CLP", u"CLP$"}, {u"CNY", u"¥"},    {u"CZK", u"Kč"},   {u"DKK", u"kr"},     {u"EUR", u"€"},
    {u"GBP", u"£"},    {u"HKD", u"HK$"},  {u"MOP", u"MOP$"}, {u"HUF", u"Ft"},     {u"IDR", u"Rp"},
    {u"ILS", u"₪"},    {u"INR", u"₹"},    {u"JPY", u"J¥"},   {u"KRW", u"₩"},      {u"MXN", u"Mex$"},
    {u"MYR", u"RM"},   {u"NOK", u"kr"},   {u"NZD", u"NZ$"},  {u"PHP", u"₱"},      {u"PKR", u"₨"},
    {u"PLN", u"zł"},   {u"RUB", u"₽"},  {u"SEK", u"kr"},   {u"SGD", u"S$"},     {u"THB", u"฿"},
    {u"TRY", u"₺"},    {u"TWD", u"NT$"},  {u"ZAR", u"R"},    {u"AED", u"د.إ"},    {u"BGN", u"лв"},
    {u"HRK", u"kn"},   {u"MUR", u"₨"},    {u"RON", u"L"},    {u"ISK", u"kr"},     {u"NGN", u"₦"},
    {u"COP", u"COP$"}, {u"ARS", u"ARS$"}, {u"PEN", u"S/"},   {u"VND", u"₫"},      {u"UAH", u"₴"},
    {u"BOB", u"Bs."},  {u"ALL", u"L"},    {u"AMD", u"֏"},    {u"AZN", u"₼"},    {u"BAM", u"KM"},
    {u"BDT", u"৳"},    {u"BHD", u".د.ب"}, {u"BMD", u"BD$"},  {u"BYN", u"Br"},     {u"CRC", u"₡"},
    {u"CUP", u"$MN"},  {u"DOP", u"RD$"},  {u"DZD", u"د.ج"},  {u"EGP", u"E£"},     {u"GEL", u"₾"},
    {u"GHS", u"₵"},    {u"GTQ", u"Q"},    {u"HNL", u"L"},    {u"IQD", u"ع.د"},    {u"IRR", u"﷼"},
    {u"JMD", u"J$"},   {u"JOD", u"د.ا"},  {u"KES", u"Sh"},   {u"KGS", u"с"},      {u"KHR", u"៛"},
    {u"KWD", u"د.ك"},  {u"KZT", u"₸"},    {u"LBP", u"ل.ل"},  {u"LKR", u"Rs"},     {u"MAD", u"د.م."},
    {u"MDL", u"L"},    {u"MKD", u"ден"},  {u"MMK", u"Ks"},   {u"MNT", u"₮"},      {u"NAD", u"N$"},
    {u"NIO", u"C$"},   {u"NPR", u"N₨"},   {u"OMR", u"ر.ع."}, {u"PAB", u"B/."},    {u"QAR", u"ر.ق"},
    {u"RSD", u"дин."}, {u"SAR", u"ر.س"},  {u"SSP", u"SS£"},  {u"TND", u"د.ت"},    {u"TTD", u"TT$"},
    {u"UGX", u"Sh"},   {u"UYU", u"$U"},   {u"UZS", u"so'm"}, {u"VES", u"Bs."},    {u"AFN", u"؋"},
    {u"AOA", u"Kz"},   {u"BBD", u"Bds$"}, {u"BIF", u"FBu"},  {u"BND", u"B$"},     {u"BSD", u"B$"},
    {u"BTN", u"Nu."},  {u"BWP", u"P"},    {u"CDF", u"FC"},   {u"CVE", u"Esc"},    {u"DJF", u"Fdj"},
    {u"ERN", u"Nfk"},  {u"ETB", u"Br"},   {u"BZD", u"BZ$"},  {u"FJD", u"FJ$"},    {u"GMD", u"D"},
    {u"PGK", u"PGK"},  {u"GYD", u"G$"},   {u"HTG", u"G"},    {u"KMF", u"Com.F."}, {u"KYD", u"CI$"},
    {u"LAK", u"₭"},    {u"LRD", u"L$"},   {u"LSL", u"M"},    {u"LYD", u"LD"},     {u"MRU", u"UM"},
    {u"MVR", u"Rf"},   {u"MWK", u"MWK"},  {u"MZN", u"MT"},   {u"PYG", u"₲"},      {u"RWF", u"FRw"},
    {u"SBD", u"SI$"},  {u"SDG", u"£SD"},  {u"SLE", u"Le"},   {u"SLL", u"Le"},     {u"SOS", u"Sh.So."},
    {u"SRD", u"SRD"},  {u"SYP", u"£S"},   {u"SZL", u"L"},    {u"TMT", u"T"},      {u"TOP", u"T$"},
    {u"TVD", u"TV$"},  {u"VUV", u"VT"},   {u"TZS", u"Tsh"},  {u"WST", u"WS$"},    {u"YER", u"YRL"},
    {u"ZMW", u"K"},    {u"ZWD", u"Z$"},   {u"ZWL", u"Z$"},
};

const QHash<QString, QString>& signTable()
{
    // A function-local static is filled on the first call and then only read. Inserting a code
    // twice would keep the later sign and count once in tableSize().
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        t.reserve(int(std::size(kSigns)));
        for (const SignEntry& e : kSigns)
            t.insert(QString::fromUtf16(e.code), QString::fromUtf16(e.sign));
        return t;
    }();
    return table;
}

const QString kUnknownSign = QStringLiteral("\u00A4");

// None means not computed yet. An empty text is a valid cached result, the one found with the
// switch off, so emptiness could not serve as the mark.
std::optional<QString> g_commonSign;

} // namespace

QString CurrencyHelper::getCurrencySign(const QString& code)
{
    // Only an empty code is replaced. If the base currency is itself empty or not in the table,
    // the result is the placeholder sign.
    const QString c = code.isEmpty() ? UserApiConfigs::getBaseCurrency() : code;
    return signTable().value(c, kUnknownSign);
}

QString CurrencyHelper::getBaseCurrencySign(const std::optional<QString>& defValue)
{
    // With the switch off the base currency is not looked at, so getCommonCurrencySign(), which
    // passes no default, gets an empty text.
    if (UserApiConfigs::isMultiCurrencyOpen())
        return getCurrencySign(UserApiConfigs::getBaseCurrency());
    return defValue.value_or(QString());
}

QString CurrencyHelper::getCommonCurrencySign()
{
    if (!g_commonSign)
        g_commonSign = getBaseCurrencySign();
    return *g_commonSign;
}

void CurrencyHelper::resetBaseCurrency()
{
    // The reset has to come first, since the getter returns a cached value unchanged. The call
    // after it is made for its caching alone, and its result is dropped.
    g_commonSign.reset();
    getCommonCurrencySign();
}

void CurrencyHelper::forgetCommonCurrencySign()
{
    g_commonSign.reset();
}

// With base CNY and the switch off, an asset in CNY or without a currency gives "", and one in USD
// gives "$". With the switch on, the CNY asset gives "¥" as well.
QString CurrencyHelper::assetSign(bool hasAsset, const std::optional<QString>& currency)
{
    if (!hasAsset)
        return QString();
    const QString base = UserApiConfigs::getBaseCurrency();
    // An asset without a currency takes the base code and so compares equal to it below. A
    // currency that is present but empty differs from a non-empty base and reaches
    // getCurrencySign(), which then uses the base sign even with the switch off.
    const QString code = currency.value_or(base);
    if (!UserApiConfigs::isMultiCurrencyOpen() && code == base)
        return QString();
    return getCurrencySign(code);
}

QString CurrencyHelper::getBillCurrencySymbol(const Bill& bill)
{
    return getBillCurrencySymbol(bill, UserApiConfigs::getBaseCurrency());
}

// Returns a code, not a sign: source "USD" with base "CNY" gives "USD", which getCurrencySign()
// can turn into "$". This overload reads no settings, only its arguments.
QString CurrencyHelper::getBillCurrencySymbol(const Bill& bill, const QString& baseCurrency)
{
    // Each optional level is tested before the next is reached through it, so the order of the
    // conditions matters. An empty source code counts as none.
    if (bill.extra && bill.extra->curr && bill.extra->curr->srcSymbol &&
        !bill.extra->curr->srcSymbol->isEmpty())
        return *bill.extra->curr->srcSymbol;
    return baseCurrency;
}

int CurrencyHelper::tableSize()
{
    // Counts distinct codes and builds the table if nothing has used it yet.
    return int(signTable().size());
}

QString CurrencyHelper::formatWithSign(double money, const QString& sign)
{
    // Only the sign is set; the other formatting options keep their defaults.
    MoneyFormatOptions options;
    options.currencySign = sign;
    return formatMoney(money, options);
}

} // namespace zv
