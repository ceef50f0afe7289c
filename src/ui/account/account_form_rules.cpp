/*
 * Checks account and password texts and keeps the last account in the device-wide settings. The
 * checks return the message to show, or nothing when the text passes. Recording and reading back
 * share one key, so both must change together.
 */
#include "ui/account/account_form_rules.h"

#include "core/kv.h"
#include "core/kv_type_error.h"
#include "i18n/s.h"

namespace zv {

namespace {

const QString kLoginAccount = QStringLiteral("login_account");
const QString kLoginPlatform = QStringLiteral("login_platform");

} // namespace

std::optional<QString> AccountFormRules::checkAccount(const QString& account)
{
    if (account.trimmed().isEmpty())
        return S::account_input_empty();
    return std::nullopt;
}

std::optional<QString> AccountFormRules::checkPassword(const QString& password)
{
    // The minimum counts the trimmed text, the maximum the text as typed: 25 blanks are refused as
    // too short, and 18 letters with 3 blanks after them as too long.
    if (password.trimmed().size() < kPasswordMinLength)
        return S::input_password_too_short();
    if (password.size() > kPasswordMaxLength)
        return S::input_password_too_long_20();
    return std::nullopt;
}

int AccountFormRules::platformOf(const QString& account)
{
    // Any "@" is enough; the form of the address is not checked.
    return account.contains(QLatin1Char('@')) ? kPlatformEmail : kPlatformPhone;
}

void AccountFormRules::recordAccount(const QString& account)
{
    const QString trimmed = account.trimmed();
    KV::saveSysString(kLoginAccount, trimmed);
    KV::saveSysInt(kLoginPlatform, platformOf(trimmed));
}

QString AccountFormRules::lastAccount()
{
    try {
        return KV::getSysString(kLoginAccount);
    } catch (const KvTypeError&) {
        return QString(); // a value of another kind counts as none
    }
}

} // namespace zv
