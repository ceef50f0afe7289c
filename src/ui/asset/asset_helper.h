#pragma once

#include "model/asset.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace zv {

class AssetDeleteCheck;
class LoadingDialog;

/// Deletes an asset through its guarded flow and opens an asset's editor or
/// details page by its type.
///
/// Deleting: a warning, the typed-back code, the server's check for
/// installment plans and recurring bills that still use the asset (not for
/// debts and loans) with a second warning when there are any, the server's
/// deletion behind a busy dialog, and on its success the user-log entry, the
/// local deletion (`AssetDataHelper::deleteAsset`) and "bill.main_refresh_local",
/// "asset.refresh_local", "asset.delete" in that order. The busy dialog
/// stays up over the local deletion and shows its progress. Any refusal on the
/// way ends the flow with nothing changed on the device.
///
/// Editors and details pages of other screens are opened by name
/// (`NamedPages`, with the "asset").
class AssetHelper final
{
public:

    /// Starts the deletion flow; `successCallback` runs after a deletion the
    /// server accepted, while `context` still exists (a details page passes
    /// one that closes it).
    void deleteAsset(QWidget* context, const Asset& asset, std::function<void()> successCallback = {});
    /// The flow from its first dialog (after the sign-in check).
    void showDeleteConfirmDialog(QWidget* context, const Asset& asset, std::function<void()> successCallback);

    /// Opens the asset's editor: types 1-4 the common editor
    /// ("SubmitAssetCommonWidget"), 5 the debt and loan form
    /// ("SubmitLoanPage"), any other type nothing.
    static void gotoEdit(QWidget* context, const Asset& asset);
    /// Opens the asset's details: 2 credit card ("CreditAssetDetailPage"), 5
    /// and 6 debt or loan ("DebtAssetDetailPage"), 1, 3 and 4 common
    /// ("CommonAssetDetailPage"); any other type shows "Not Supported".
    static void gotoDetails(QWidget* context, const Asset& asset);

    /// The second warning's message for the counts of the server's check.
    static QString deleteCheckMessage(int installCount, int repeatCount);

    /// Points the asset list's row actions (tap, Edit, Delete) here.
    static void installListActions();

private:
    static QCoro::Task<void> doDeleteCheck(QPointer<QWidget> context, Asset asset,
                                           std::function<void()> successCallback);
    static QCoro::Task<void> doDelete(QPointer<QWidget> context, Asset asset,
                                      std::function<void()> successCallback);
    /// The user-log entry, the local deletion in steps (its progress on
    /// `busy` while it is up) and the refresh events.
    static QCoro::Task<void> afterDelete(QString userId, Asset asset, QPointer<LoadingDialog> busy);
};

} // namespace zv
