/*
 * Holds the choices of the import form and takes an import from picked file to parsed batch.
 * chooseFile() and the setters store a choice and emit `changed`. startImport() then runs three
 * steps in order: it gets an upload token, puts the file into object storage and submits the
 * returned key with the chosen ids. Success ends in `submitted`, a file imported before in
 * `repeated`. After each await a guarded pointer is checked, because the object may have been
 * destroyed meanwhile.
 */
#include "ui/import/import_page_state.h"

#include "core/shared_functions.h"
#include "core/toast.h"
#include "core/user_api_configs.h"
#include "db/asset_dao.h"
#include "db/book_dao.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/api/common_api.h"
#include "net/api/import_api.h"
#include "net/storage/object_storage_client.h"
#include "ui/image/image_file_picker.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <exception>

namespace zv {

namespace {

constexpr int kImportRepeatCode = 8001;

/// Whether a refusal is the server's "this file was imported before": code
/// 8888 whose message is the JSON object {code: 8001, msg}.
bool isImportRepeat(std::optional<int> code, const std::optional<QString>& msg)
{
    if (code != 8888 || !msg)
        return false;
    // Text that is not a JSON object gives an empty one here, whose code reads as 0 and does not
    // match.
    const QJsonObject inner = QJsonDocument::fromJson(msg->toUtf8()).object();
    return inner.value(QStringLiteral("code")).toInt() == kImportRepeatCode;
}

} // namespace

ImportPageState::ImportPageState(QObject* parent) : QObject(parent), m_assetsOn(UserApiConfigs::isAssetOpen())
{
}

int ImportPageState::ledgerCount()
{
    // A negative count means not counted yet. The query runs on first use and its result is kept,
    // including the 0 that stands for a failed query.
    if (m_ledgerCount < 0) {
        const DbResult<int> count = BookDao().totalCount(AccountManager::instance().userId(), -1);
        m_ledgerCount = count.ok() ? count.value() : 0;
    }
    return m_ledgerCount;
}

bool ImportPageState::showsLinkedAccount() const
{
    return linkedAccountSType() != 0;
}

// Returns 0 whenever no account can be linked: assets switched off, no source or one without id,
// or a source other than the two below. showsLinkedAccount() and linkableAssets() both rely on
// that 0.
int ImportPageState::linkedAccountSType() const
{
    if (!m_assetsOn || !m_platform || !m_platform->id)
        return 0;
    if (*m_platform->id == kAlipay)
        return kAlipaySType;
    if (*m_platform->id == kWeChat)
        return kWeChatSType;
    return 0;
}

QList<Asset> ImportPageState::linkableAssets() const
{
    const int stype = linkedAccountSType();
    if (stype == 0)
        return {};
    const DbResult<QList<Asset>> assets = AssetDao().listBySType(AccountManager::instance().userId(), stype);
    // A failed query looks the same to the caller as having no matching asset.
    return assets.ok() ? assets.value() : QList<Asset>();
}

QCoro::Task<void> ImportPageState::chooseFile(QWidget* context)
{
    QPointer<ImportPageState> self(this);
    QCoro::Task<FilePickResult> pick = ImageFilePicker::instance().pickFiles(
        context, S::import_file_group(),
        {QStringLiteral("csv"), QStringLiteral("xlsx"), QStringLiteral("xls")});
    const FilePickResult result = co_await std::move(pick);
    if (!self)
        co_return;
    if (result.error) {
        toast(S::import_pick_failed());
        co_return;
    }
    // Nothing was picked, so the earlier file and source stay and no rebuild is asked for.
    if (result.paths.isEmpty())
        co_return;
    m_file = result.paths.first();
    // Each file names its source again.
    m_platform.reset();
    m_asset.reset();
    emit changed();
}

void ImportPageState::setPlatform(const ImportPlatform& platform)
{
    m_platform = platform;
    // The linked asset was picked from a list made for the previous source's type and need not fit
    // the new one.
    m_asset.reset();
    emit changed();
}

void ImportPageState::setBook(const Book& book)
{
    m_book = book;
    emit changed();
}

void ImportPageState::setLinkedAsset(const Asset& asset)
{
    m_asset = asset;
    emit changed();
}

void ImportPageState::setImporting(bool on)
{
    m_importing = on;
    emit changed();
}

QCoro::Task<void> ImportPageState::startImport()
{
    if (m_importing || !m_file)
        co_return;
    if (!m_platform) {
        toast(S::import_choose_source_first());
        co_return;
    }
    QPointer<ImportPageState> self(this);
    // Set before the first await, so a second call ends at the check above. Every later exit that
    // finds the object alive must switch it off again, or the button stays busy.
    setImporting(true);
    const QString userId = AccountManager::instance().userId();
    // Copied so that the upload and the submitted file name agree even if m_file changes during
    // the awaits.
    const QString path = *m_file;

    QCoro::Task<APIResult> tokenTask = CommonAPI().getUploadToken(userId, CommonAPI::kUploadImportFile);
    const APIResult token = co_await std::move(tokenTask);
    if (!self)
        co_return;
    if (!token.isSuccess()) {
        setImporting(false);
        co_return;
    }

    // The key is made here, never from the file's own name.
    const QString key = _generateUploadFileKey(QString::fromLatin1(kKeyPrefix));
    // Shared with the progress callback so the toast appears once: the first fraction of 1.0 sets
    // the flag, and a repeated 1.0 finds it set.
    auto told = std::make_shared<bool>(false);
    QCoro::Task<ObjectPutResult> putTask =
        ObjectStorageClient::instance().putFile(path, key, token.dataAs<QString>(), [told](double fraction) {
            if (fraction >= 1.0 && !*told) {
                *told = true;
                toast(S::import_uploaded_processing());
            }
        });
    const ObjectPutResult put = co_await std::move(putTask);
    if (!self)
        co_return;
    if (!put.key) {
        toast(S::import_upload_failed());
        setImporting(false);
        co_return;
    }

    // Brings the callback's verdict back to this coroutine, which looks at it before the general
    // result so that a repeat gets its own ending.
    auto repeat = std::make_shared<bool>(false);
    // -1 is sent for each id that is missing.
    const qint64 bookId = m_book ? m_book->bookid : -1;
    const qint64 assetId = m_asset ? m_asset->assetId : -1;
    const qint64 platformId = m_platform->id.value_or(-1);
    try {
        QCoro::Task<APIResult> submitTask =
            ImportAPI().submit(userId, bookId, *put.key, getFileName(path), platformId, assetId,
                               [repeat](std::optional<int> code, const std::optional<QString>& msg) {
                                   *repeat = isImportRepeat(code, msg);
                                   return *repeat;
                               });
        const APIResult result = co_await std::move(submitTask);
        if (!self)
            co_return;
        if (*repeat) {
            // Cleared before setImporting(false), whose `changed` redraws the form, so the form
            // already appears without the file.
            m_file.reset();
            setImporting(false);
            emit repeated();
            co_return;
        }
        if (result.isSuccess()) {
            const ImportPack pack = result.dataAs<ImportPack>();
            emit submitted(pack);
            m_file.reset();
            m_platform.reset();
        }
        // Also reached after an ordinary refusal; the file and the source are then still set, and
        // the user can start again.
        setImporting(false);
    } catch (const std::exception& e) {
        if (!self)
            co_return;
        toast(S::import_upload_error_prefix() + QString::fromUtf8(e.what()));
        setImporting(false);
    }
}

} // namespace zv
