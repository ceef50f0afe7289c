#pragma once

#include "server/asset_line_init_service.h"
#include "server/asset_line_service.h"
#include "server/asset_list_service.h"
#include "server/asset_submit_service.h"
#include "server/baoxiao_service.h"
#include "server/balance_ledger.h"
#include "server/bill_sync_server.h"
#include "server/budget_list_service.h"
#include "server/card_service.h"
#include "server/client_log_service.h"
#include "server/book_service.h"
#include "server/category_list_service.h"
#include "server/client_init_service.h"
#include "server/currency_list_service.h"
#include "server/debt_loan_service.h"
#include "server/account_service.h"
#include "server/labs_service.h"
#include "server/object_storage.h"
#include "server/import_service.h"
#include "server/installment_service.h"
#include "server/refund_service.h"
#include "server/repeat_task_service.h"
#include "server/server_store.h"
#include "server/request_router.h"
#include "server/upload_token_service.h"
#include "server/user_config_service.h"

#include <QFile>
#include <QList>
#include <QLockFile>
#include <QPair>
#include <QString>

#include <memory>

namespace zv::server {

/// The bookkeeping service as one user runs it on their own machine: the
/// server's actions over a store in a data folder, with the seeded defaults
/// (category trees, asset kinds, banks, currencies, icons), on 127.0.0.1
/// only.
///
/// `start` opens "<folder>/zelvik-server.db" (made on first start, with the
/// signing values drawn at random and kept there), listens on the port asked
/// for, else on the port of the last run when it is free, else on any free
/// one, and writes one line per request to "<folder>/zelvik-server.log"
/// (path, caller, outcome; never a body). Sign-in codes are not mailed: they
/// go to the log, with the "devid" of the device that asked, and to `onCodeSent`. Uploaded files are kept in
/// "<folder>/files", served by a file storage of its own on the next port
/// it can take (again the last run's when free).
class LocalServer final
{
public:
    LocalServer();
    ~LocalServer();
    Q_DISABLE_COPY_MOVE(LocalServer)

    /// False with `error()` when the folder, the store or the port cannot be
    /// used, or another service holds the folder.
    bool start(const QString& folder, quint16 port = 0);
    QString error() const { return m_error; }

    QString baseUrl() const { return m_router.baseUrl(); }
    quint16 port() const { return m_router.port(); }
    const SigningKeys& keys() { return m_router.keys(); }
    QString logPath() const;
    /// The deployment override that points the client at this service.
    QJsonObject deployment();

    /// Whether no running service holds the folder.
    static bool folderIsFree(const QString& folder);

    /// The import actions, for the tests' switches.
    ImportService& imports() { return *m_imports; }

    /// Hears of every sign-in code, with the account it belongs to.
    std::function<void(const QString& account, const QString& code)> onCodeSent;

private:
    void seed();
    /// The opening bill of a new debt or loan; the linked account's balance moves with it.
    std::optional<QJsonObject> openDebt(const QString& userId, const QJsonObject& asset,
                                        const QJsonObject& extra);
    void log(const QString& line);
    /// The next value of a named id counter kept in the store, from `first`.
    qint64 nextId(const QString& counter, qint64 first);

    std::unique_ptr<QLockFile> m_lock;
    ServerStore m_store;
    RequestRouter m_router;
    QFile m_log;
    QString m_folder;
    QString m_error;
    /// Sign-in codes made while the current request is answered.
    QList<QPair<QString, QString>> m_codesAsked;
    std::unique_ptr<AccountService> m_accounts;
    std::unique_ptr<BookService> m_books;
    std::unique_ptr<BillSyncServer> m_bills;
    std::unique_ptr<CategoryListService> m_categories;
    std::unique_ptr<AssetListService> m_assetLists;
    std::unique_ptr<AssetSubmitService> m_assetSubmits;
    // After the bills and the asset services: it listens to the one and writes to the others.
    std::unique_ptr<BalanceLedger> m_ledger;
    std::unique_ptr<CurrencyListService> m_currencies;
    std::unique_ptr<ClientInitService> m_init;
    std::unique_ptr<DebtLoanService> m_debts;
    std::unique_ptr<BudgetListService> m_budgets;
    std::unique_ptr<RefundService> m_refunds;
    std::unique_ptr<AssetLineService> m_assetLines;
    std::unique_ptr<AssetLineInitService> m_assetLineInit;
    std::unique_ptr<BaoxiaoService> m_baoxiao;
    std::unique_ptr<UserConfigService> m_userConfigs;
    std::unique_ptr<LabsService> m_labs;
    // Import files go to an object storage of its own on another loopback port.
    ObjectStorage m_storage;
    std::unique_ptr<UploadTokenService> m_uploadTokens;
    std::unique_ptr<ImportService> m_imports;
    std::unique_ptr<RepeatTaskService> m_repeatTasks;
    std::unique_ptr<InstallmentService> m_installments;
    std::unique_ptr<CardService> m_cards;
    std::unique_ptr<ClientLogService> m_clientLogs;
};

} // namespace zv::server
