/*
 * Carries the verification page from an account text to a code request and, when binding, on to
 * the service's answer. requestCode lets one request run at a time and throttles by account text,
 * while checkCodeForm judges only the typed digits and needs no object. The page learns of state
 * through changed(), codeSent() and codeRefused(). Both coroutines may outlive this object, so
 * after each co_await they test a QPointer before touching members.
 */
#include "ui/account/register_verify_state.h"

#include "core/clock.h"
#include "core/toast.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/api/account_api.h"
#include "net/api/code_refusal.h"

#include <QDebug>
#include <QPointer>
#include <QRegularExpression>
#include <exception>
#include <memory>

namespace zv {

RegisterVerifyState::RegisterVerifyState(int mode, QObject* parent) : QObject(parent), m_mode(mode) {}

int RegisterVerifyState::codeKind() const
{
    switch (m_mode) {
    case kModeFindPassword:
        return AccountAPI::kCodeFindPassword;
    case kModeBindEmail:
        return AccountAPI::kCodeBind;
    default:
        return AccountAPI::kCodeRegister;
    }
}

bool RegisterVerifyState::isEmailForBinding(const QString& account)
{
    // The search starts at index 1, so "@host" fails while "a@host" gives 1 and passes; nothing
    // after the "@" is looked at.
    return account.indexOf(QLatin1Char('@'), 1) > 0;
}

void RegisterVerifyState::setRequesting(bool on)
{
    if (m_requesting == on)
        return;
    m_requesting = on;
    Q_EMIT changed();
}

QCoro::Task<void> RegisterVerifyState::requestCode(QString account)
{
    account = account.trimmed();
    if (account.isEmpty()) {
        toast(S::verify_account_input());
        co_return;
    }
    if (m_requesting)
        co_return;
    if (m_mode == kModeBindEmail && !isEmailForBinding(account)) {
        toast(S::email_is_wrong());
        co_return;
    }
    const qint64 now = Clock::instance().nowMs();
    const auto last = m_requestTimes.constFind(account);
    // With a request at 50,000 ms, one at 59,999 is refused (9,999 is below 10,000) and one at
    // 60,000 goes out.
    if (last != m_requestTimes.constEnd() && now - *last < kThrottleMs) {
        toast(S::login_get_verify_code_too_fast());
        co_return;
    }
    setRequesting(true);
    m_codeSent = false;
    // The time is stored before the reply, under the trimmed text, so a failed request holds back
    // the next one as well.
    m_requestTimes.insert(account, now);
    // setRequesting has already signalled with the old sent flag; this signal shows it cleared.
    Q_EMIT changed();
    QPointer<RegisterVerifyState> self(this);
    APIResult result;
    try {
        result = co_await AccountAPI().getVerifyCode(account, codeKind());
    } catch (const std::exception& e) {
        qWarning() << "Verification code request failed:" << e.what();
    }
    if (!self)
        co_return;
    const bool sent = result.isSuccess();
    m_codeSent = sent;
    setRequesting(false);
    Q_EMIT changed();
    if (sent)
        Q_EMIT codeSent();
}

std::optional<QString> RegisterVerifyState::checkCodeForm(const QString& code)
{
    // The pattern becomes ^\d{6}$, so "12345" and "12 3456" are refused; it is built once, on the
    // first call.
    static const QRegularExpression digits(QStringLiteral("^\\d{%1}$").arg(kCodeLength));
    const QString typed = code.trimmed();
    if (typed.isEmpty())
        return S::verify_code_input_empty();
    if (!digits.match(typed).hasMatch())
        return S::verify_code_wrong();
    return std::nullopt;
}

QCoro::Task<bool> RegisterVerifyState::bindAccount(QString account, QString code)
{
    if (m_binding)
        co_return false;
    m_binding = true;
    Q_EMIT changed();
    QPointer<RegisterVerifyState> self(this);
    AccountManager& manager = AccountManager::instance();
    auto refusal = std::make_shared<std::optional<QString>>();
    AbsRequest::ErrorCallback onError = CodeRefusal::keepIn(refusal);
    // Binding from here sets no password: the digest of the empty text says so.
    const APIResult result = co_await AccountAPI().bindAccount(manager.userId(), account.trimmed(), code.trimmed(),
                                                               QString(), std::move(onError));
    // The chain stops at the first failure, so the user record is replaced only by a successful
    // reply with data. This runs even when the page has gone, since the manager is not part of it.
    const bool bound = result.isSuccess() && result.data.isValid() && manager.updateInfo(result.dataAs<User>());
    if (self) {
        m_binding = false;
        Q_EMIT changed();
        // The binding flag is cleared first, so a listener that shows the refusal finds the object
        // idle.
        if (*refusal)
            Q_EMIT codeRefused(**refusal);
    }
    co_return bound;
}

} // namespace zv
