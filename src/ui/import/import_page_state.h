#pragma once

#include "model/asset.h"
#include "model/book.h"
#include "model/import_pack.h"
#include "model/import_platform.h"

#include <QCoroTask>
#include <QObject>
#include <optional>

class QWidget;

namespace zv {

/// What the import page shows and does: the chosen file, source platform,
/// ledger and linked account, and the import itself (upload token, upload
/// into the object storage, the server's parsing). `changed` asks the page
/// to rebuild; `submitted` hands over the parsed batch for the preview;
/// `repeated` tells that the server had imported this file before.
class ImportPageState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImportPageState)

public:
    /// The platforms whose bills can be linked to an account, and the
    /// account sub-type listed for each.
    static constexpr qint64 kAlipay = 66;
    static constexpr qint64 kWeChat = 102;
    static constexpr int kAlipaySType = 13;
    static constexpr int kWeChatSType = 14;
    /// The key prefix of import files in the object storage.
    static constexpr const char* kKeyPrefix = "importfile/";

    explicit ImportPageState(QObject* parent = nullptr);

    const std::optional<QString>& file() const { return m_file; }
    const std::optional<ImportPlatform>& platform() const { return m_platform; }
    const std::optional<Asset>& linkedAsset() const { return m_asset; }
    const std::optional<Book>& book() const { return m_book; }
    bool isImporting() const { return m_importing; }
    bool assetsOn() const { return m_assetsOn; }
    /// The user's ledgers, counted the first time it is asked for.
    int ledgerCount();

    /// Whether the linked-account row shows: the assets switch is on and the
    /// platform is one whose bills can be linked.
    bool showsLinkedAccount() const;
    /// The account sub-type the linked-account row lists; 0 when it is hidden.
    int linkedAccountSType() const;
    /// The user's accounts of that sub-type.
    QList<Asset> linkableAssets() const;

    /// Asks the picker for one csv, xlsx or xls file; a chosen file drops the platform.
    QCoro::Task<void> chooseFile(QWidget* context);
    /// A new platform drops the linked account.
    void setPlatform(const ImportPlatform& platform);
    void setBook(const Book& book);
    void setLinkedAsset(const Asset& asset);

    /// Uploads the file and has the server parse it, unless an import runs.
    QCoro::Task<void> startImport();

Q_SIGNALS:
    void changed();
    void submitted(const zv::ImportPack& pack);
    void repeated();

private:
    void setImporting(bool on);

    std::optional<QString> m_file;
    std::optional<ImportPlatform> m_platform;
    std::optional<Asset> m_asset;
    std::optional<Book> m_book;
    bool m_importing = false;
    bool m_assetsOn = false;
    int m_ledgerCount = -1;
};

} // namespace zv
