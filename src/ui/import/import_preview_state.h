#pragma once

#include "model/import_pack.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

namespace zv {

/// One row of the preview's summary: a group heading, a count the user can
/// open (the names it stands for), or a plain count.
struct ImportSummaryItem
{
    QString title;
    QString value;
    bool heading = false;
    /// The names a tap lists; empty for rows that do not open.
    QStringList names;
};

/// What the import preview shows and does: the summary of one parsed batch,
/// the first-tap warning of a batch that would create many accounts or
/// categories, and the confirmation or cancellation on the server.
/// `changed` asks for a rebuild (the busy buttons); `confirmed` follows a
/// successful confirmation, `cancelled` a successful cancellation.
class ImportPreviewState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImportPreviewState)

public:
    static constexpr int kNone = -1;
    static constexpr int kCancelling = 0;
    static constexpr int kConfirming = 1;
    /// Confirmed or cancelled: the batch is settled and takes no second answer.
    static constexpr int kSettled = 2;
    /// More new accounts than this, or more new categories of one kind than
    /// `kMaxNewCategories`, ask the user to look again before confirming.
    static constexpr int kMaxNewAccounts = 30;
    static constexpr int kMaxNewCategories = 100;

    explicit ImportPreviewState(std::optional<ImportPack> pack, QObject* parent = nullptr);

    const std::optional<ImportPack>& pack() const { return m_pack; }
    int pending() const { return m_pending; }
    bool checkDone() const { return m_checkDone; }

    /// The summary rows, the heading first; rows of empty counts are left out.
    QList<ImportSummaryItem> summary() const;
    /// The hint under the "Bill List" heading; none without preview bills.
    std::optional<QString> billListHint() const;
    /// The warning for the batch; none when it may be confirmed at once.
    static std::optional<QString> checkImportPack(const ImportPack& pack);

    /// The confirm button: on its first tap the warning (handed to
    /// `showWarning`, nothing confirmed) when there is one; otherwise the
    /// confirmation.
    QCoro::Task<void> beforeConfirm(std::function<void(const QString& message)> showWarning);
    /// Confirms or cancels the batch on the server, unless an action is pending.
    QCoro::Task<void> confirmResult(bool confirm);

Q_SIGNALS:
    void changed();
    void confirmed();
    void cancelled();

private:
    std::optional<ImportPack> m_pack;
    int m_pending = kNone;
    bool m_checkDone = false;
};

} // namespace zv
