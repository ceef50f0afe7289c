/*
 * Stores, caches and checks the signed-in user's app lock. init() and saveSecurityType() fill two
 * process-wide values: the type as stored, and the type the lock page can ask for, which
 * coverFor() derives from the first plus the stored code. Codes go through makeCodeRecord() on the
 * way in and matchesRecord() on the way back, with parseRecord() deciding what counts as a sound
 * record. The cached values do not follow the store by themselves, so init() has to run again when
 * the signed-in user changes.
 */
#include "core/local_auth_kit.h"

#include "core/clock.h"
#include "core/encrypt.h"
#include "core/kv.h"
#include "core/kv_type_error.h"
#include "core/pin_attempt_guard.h"
#include "i18n/s.h"

#include <QDebug>
#include <QStringList>

namespace zv {

namespace {

const QString kTypeKey = QStringLiteral("securityProtect");
const QString kCodeKey = QStringLiteral("securityPinCode");
const QString kBioKey = QStringLiteral("isBioAuthOpen");
const QString kRecordTag = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = 32;
// A record with fewer rounds than this was not written by this class.
constexpr int kMinIterations = 100000;
// Guards against a stored value that would make a check run for minutes.
constexpr int kMaxIterations = 10000000;

// The type as set, kept apart from g_coverType so that a lock which cannot be served here still
// shows up as set: a stored 1 with a usable code gives 1 here and 2 there.
int g_securityType = LocalAuthKit::Security_Protect_NONE;
int g_coverType = LocalAuthKit::Security_Protect_NONE;

struct ParsedRecord
{
    int iterations = 0;
    QByteArray salt;
    QByteArray digest;
};

// Accepts exactly four parts split at '$', a character Base64 never contains. A round count that
// overflows int fails toInt(), and salt and digest must decode to exactly 16 and 32 bytes;
// anything else gives nullopt, so isCodeRecord() and matchesRecord() both answer false.
std::optional<ParsedRecord> parseRecord(const QString& stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kRecordTag)
        return std::nullopt;
    bool ok = false;
    ParsedRecord r;
    r.iterations = parts[1].toInt(&ok);
    if (!ok || r.iterations < kMinIterations || r.iterations > kMaxIterations)
        return std::nullopt;
    const auto mode = QByteArray::AbortOnBase64DecodingErrors;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), mode);
    const auto digest = QByteArray::fromBase64Encoding(parts[3].toLatin1(), mode);
    if (!salt || !digest || salt.decoded.size() != kSaltBytes || digest.decoded.size() != kDigestBytes)
        return std::nullopt;
    r.salt = salt.decoded;
    r.digest = digest.decoded;
    return r;
}

QString readStoredCode()
{
    try {
        return KV::getUserString(kCodeKey);
    } catch (const KvTypeError& e) {
        qWarning() << "LocalAuthKit: the stored lock code has the wrong kind:" << e.what();
        return QString();
    }
}

// Whether a stored code can be checked: a sound record, or the clear code
// of an older build.
bool canCheckStoredCode()
{
    const QString stored = readStoredCode();
    if (stored.isEmpty())
        return false;
    // The tag with its '$' tells a damaged record from a clear code: "pbkdf2-sha256$abc" fails
    // here, while "4711" passes without being parsed.
    return !stored.startsWith(kRecordTag + QLatin1Char('$')) || LocalAuthKit::isCodeRecord(stored);
}

int coverFor(int type)
{
    using K = LocalAuthKit;
    if (type == K::Security_Protect_NONE)
        return type;
    const bool known = type == K::Security_Protect_BIO || type == K::Security_Protect_CODE ||
                       type == K::Security_Protect_CODE_BIO;
    const bool bioOnly = type == K::Security_Protect_BIO;
    if (bioOnly && K::isSecurityBioSupported())
        return type;
    if (known && canCheckStoredCode()) {
        if (bioOnly)
            qWarning() << "LocalAuthKit: biometric lock without biometrics here: the code is asked instead";
        return bioOnly ? K::Security_Protect_CODE : type;
    }
    qWarning() << "LocalAuthKit: lock type" << type
               << "is set but nothing here can verify the user: the app is not locked";
    return K::Security_Protect_NONE;
}

} // namespace

void LocalAuthKit::init()
{
    int type = Security_Protect_NONE;
    try {
        type = int(KV::getUserInt(kTypeKey, Security_Protect_NONE));
        // The older switch is looked at only when no type is set; if this read throws, the type is
        // still NONE.
        if (type == Security_Protect_NONE && KV::getUserBool(kBioKey, false))
            type = Security_Protect_BIO;
    } catch (const KvTypeError& e) {
        qWarning() << "LocalAuthKit: the stored lock type has the wrong kind:" << e.what();
    }
    g_securityType = type;
    g_coverType = coverFor(type);
}

int LocalAuthKit::securityType()
{
    return g_securityType;
}

bool LocalAuthKit::isNotSet()
{
    return g_securityType == Security_Protect_NONE;
}

int LocalAuthKit::coverType()
{
    return g_coverType;
}

bool LocalAuthKit::needAuth(qint64 time)
{
    // The limit itself does not ask yet: 60000 ms gives false, 60001 ms gives true.
    return Clock::instance().nowMs() - time > Security_Auth_Interval;
}

bool LocalAuthKit::saveSecurityType(int type, const std::optional<QString>& code)
{
    switch (type) {
    case Security_Protect_CODE:
    case Security_Protect_CODE_BIO: {
        // Made before anything is written, so a failure leaves both the store and the cache as
        // they were.
        const QString record = code ? makeCodeRecord(*code) : QString();
        if (code && record.isEmpty())
            return false; // no random salt: keep the old lock rather than a weak record
        KV::saveUserInt(kTypeKey, type);
        if (code) {
            KV::saveUserString(kCodeKey, record);
            PinAttemptGuard::reset();
        }
        g_securityType = type;
        // coverFor() reads the stored code, so this has to follow the save above. Without a new
        // code the earlier record stays in use; if there is none, the cover type becomes NONE
        // although the type is set.
        g_coverType = coverFor(type);
        return true;
    }
    case Security_Protect_BIO:
        if (!isSecurityBioSupported())
            return false;
        KV::saveUserInt(kTypeKey, type);
        g_securityType = type;
        g_coverType = coverFor(type);
        return true;
    case Security_Protect_NONE:
        KV::saveUserInt(kTypeKey, type);
        KV::removeUser(kCodeKey);
        // Left in place, this switch would make the next init() turn the stored NONE into a
        // biometric lock.
        KV::removeUser(kBioKey);
        PinAttemptGuard::reset();
        g_securityType = type;
        g_coverType = type;
        return true;
    default:
        return false;
    }
}

bool LocalAuthKit::checkSecurityCode(const QString& code)
{
    const QString stored = readStoredCode();
    if (stored.isEmpty())
        return false;
    if (stored.startsWith(kRecordTag + QLatin1Char('$')))
        return matchesRecord(code, stored);
    // Written in the clear by an older build: accept it once, then keep
    // only the record.
    if (!Encrypt::constantTimeEquals(stored.toUtf8(), code.toUtf8()))
        return false;
    const QString record = makeCodeRecord(code);
    // When no record can be made, the clear code stays stored and the match still counts; the next
    // successful check tries again.
    if (!record.isEmpty())
        KV::saveUserString(kCodeKey, record);
    return true;
}

QString LocalAuthKit::getSecurityCode()
{
    return readStoredCode();
}

int LocalAuthKit::showBioAuth(const ToastGravity& toastPosition)
{
    toast(S::bio_disabled(), 2000, toastPosition);
    return 0;
}

bool LocalAuthKit::verifyBio(const ToastGravity& toastPosition)
{
    const int r = showBioAuth(toastPosition);
    // Only -2 adds the failure toast. For the 0 from showBioAuth() the user has already seen a
    // message, and it simply counts as not verified.
    if (r == Bio_Auth_Failed)
        toast(S::bio_verify_failed(), 2000, toastPosition);
    return r == Bio_Auth_Success;
}

QString LocalAuthKit::makeCodeRecord(const QString& code)
{
    const QByteArray salt = Encrypt::randomBytes(kSaltBytes);
    if (salt.size() != kSaltBytes)
        return QString();
    const QByteArray digest = Encrypt::pbkdf2Sha256(code.toUtf8(), salt, kPinIterations, kDigestBytes);
    return QStringList{kRecordTag, QString::number(kPinIterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(digest.toBase64())}
        .join(QLatin1Char('$'));
}

bool LocalAuthKit::isCodeRecord(const QString& stored)
{
    return parseRecord(stored).has_value();
}

bool LocalAuthKit::matchesRecord(const QString& code, const QString& record)
{
    const auto r = parseRecord(record);
    if (!r)
        return false;
    // Uses the rounds kept in the record, so records made before a change of kPinIterations still
    // match as long as their count lies between kMinIterations and kMaxIterations.
    const QByteArray digest = Encrypt::pbkdf2Sha256(code.toUtf8(), r->salt, r->iterations, kDigestBytes);
    return Encrypt::constantTimeEquals(digest, r->digest);
}

void LocalAuthKit::resetCache()
{
    g_securityType = Security_Protect_NONE;
    g_coverType = Security_Protect_NONE;
}

} // namespace zv
