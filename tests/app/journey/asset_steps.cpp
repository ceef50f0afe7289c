/*
 * Plays two journey steps on the signed-in user's data: saving a debt through the form's
 * presenter, and deleting an account by clicking through the screens. Small helpers read step
 * values, look accounts up in the local database and turn a wait that runs out into `StepFailed`.
 * Saving uses no widgets, while deleting shows the asset list in a window and acts on what is on
 * screen at each stage, so its waits and clicks depend on their order. Both read the database
 * again at the end, for the new id or to tell whether the account is still there.
 */
#include "asset_steps.h"

#include "device_steps.h"

#include "core/core_hooks.h"
#include "db/asset_dao.h"
#include "model/asset.h"
#include "model/book.h"
#include "support/top_dialogs.h"
#include "ui/asset/asset_helper.h"
#include "ui/asset/debtloan/detail/debt_asset_detail_page.h"
#include "ui/asset/debtloan/submit/submit_loan_presenter_impl.h"
#include "ui/asset/detail/abs_asset_detail_page.h"
#include "ui/asset/list/asset_info_sheet.h"
#include "ui/asset/list/asset_list_page.h"
#include "ui/asset/list/asset_list_state.h"
#include "ui/kit/base_page.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/sheet/list_sheet_action_button.h"
#include "ui/kit/sheet/sheet_title_widget.h"
#include "ui/kit/zv_dialog_button.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <memory>

namespace zv::test {

namespace {

/// A list row not built yet (rows are built as they come into view).
const QString kUnbuilt = QStringLiteral("?");

// A missing or null value gives -1. A value of another type, such as a number in quotes, gives 0,
// the default of `toInteger`.
qint64 number(const QJsonObject& step, const char* key)
{
    const QJsonValue v = step.value(QLatin1String(key));
    return v.isUndefined() || v.isNull() ? -1 : v.toInteger();
}

// A failed query answers nullopt, just as an id without a row does.
std::optional<Asset> storedAsset(qint64 id)
{
    const DbResult<std::optional<Asset>> found = AssetDao().findById(id);
    return found.ok() ? found.value() : std::nullopt;
}

// Throws instead of returning an empty id, so it also serves as a bare check where the id is not
// needed.
QString signedInUser()
{
    const QString uid = CoreHooks::userId();
    if (uid.isEmpty())
        throw StepFailed(QStringLiteral("nobody is signed in"));
    return uid;
}

// `qWaitFor` keeps the event loop turning between its checks, so loads and page changes go on
// meanwhile. After 20 seconds the step fails with `what` as its reason.
void waitFor(const std::function<bool()>& shown, const QString& what)
{
    if (!QTest::qWaitFor(shown, 20000))
        throw StepFailed(what);
}

} // namespace

// The debt form's save: a debt of `money` taken into `account`.
QJsonObject AssetSteps::newDebt(const QJsonObject& step)
{
    const QString uid = signedInUser();
    const std::optional<Asset> account = storedAsset(number(step, "account"));
    if (!account)
        throw StepFailed(QStringLiteral("no account to take the debt into"));
    Asset a(uid);
    a.name = step.value(QStringLiteral("name")).toString();
    a.type = Asset::kTypeDebtLoan;
    a.stype = Asset::kSTypeDebt;
    // A debt is a negative amount: 500 in the step becomes -500 here and in `loanInfo`.
    a.money = -step.value(QStringLiteral("money")).toDouble();
    a.loanInfo = LoanInfo();
    a.loanInfo->money = a.money;
    const QJsonObject extra{{QStringLiteral("bookid"), Book::kDefaultBookId},
                            {QStringLiteral("accountId"), account->assetId},
                            {QStringLiteral("images"), QStringLiteral("null")}};
    // Both pointers are null, so nothing reports back but the result of `submit`, for which
    // `waitFor` runs a local event loop.
    SubmitLoanPresenterImpl presenter(nullptr, nullptr);
    if (!QCoro::waitFor(presenter.submit(Book(), a, extra, account)))
        throw StepFailed(QStringLiteral("the debt was not saved"));
    // The result of `submit` is only a yes or no, so the new id is found by name. The first match
    // is taken, so the step's name must differ from those of the user's other assets.
    const DbResult<QList<Asset>> all = AssetDao().listAllAssets(uid, -1, AssetListOptions{-1, {}, true});
    if (all.ok()) {
        for (const Asset& saved : all.value()) {
            if (saved.name == a.name)
                return {{"id", saved.assetId}};
        }
    }
    throw StepFailed(QStringLiteral("the saved debt is not on the device"));
}

// From the asset list: the account's row opens its details page; its menu's
// Delete, the warning's confirm, the code typed back as the dialog shows it,
// Confirm. The step ends back on the asset list.
QJsonObject AssetSteps::deleteAccount(const QJsonObject& step)
{
    signedInUser();
    const qint64 id = number(step, "id");
    const std::optional<Asset> asset = storedAsset(id);
    if (!asset)
        throw StepFailed(QStringLiteral("no account %1 on the device").arg(id));
    // Debts have no row of their own on the list (one entry leads to them all).
    const QString row = asset->isDebtLoan() ? QString() : QStringLiteral("asset:%1").arg(id);

    // Owns the window and with it the navigator, its child, so a `StepFailed` thrown further down
    // closes the screens as well.
    auto window = std::make_unique<QWidget>();
    window->resize(400, 860);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* list = BasePage::create<AssetListPage>();
    auto* nav = new PageNavigator(list, window.get());
    layout->addWidget(nav);
    window->show();
    // A row can be called present or missing only once no entry is still unbuilt. For account 7
    // the row awaited is "asset:7"; for a debt the row is empty and only the end of the refresh
    // counts.
    waitFor(
        [list, row] {
            const QStringList kinds = list->entryKinds();
            return !list->state()->isRefreshing() && !kinds.contains(kUnbuilt) &&
                   (row.isEmpty() || kinds.contains(row));
        },
        QStringLiteral("the asset list does not show %1").arg(row));

    // What a tap on the account's row (or on the debt's, on the debts' page) does.
    if (row.isEmpty())
        AssetHelper::gotoDetails(list, *asset);
    else
        AssetListPage::gotoDetails(list, *asset);
    // The guarded pointer turns null when the page is destroyed, which the waits below rely on.
    // There is no wait here: the page must be on top as soon as `gotoDetails` returns.
    QPointer<QWidget> page = nav->top();
    if (!page || page == list)
        throw StepFailed(QStringLiteral("no details page opened"));
    // A debt's page carries its Delete button itself; the other accounts reach theirs through the
    // menu's sheet.
    if (qobject_cast<DebtAssetDetailPage*>(page)) {
        auto* remove = page->findChild<QAbstractButton*>(QStringLiteral("debt_detail_delete"));
        if (!remove)
            throw StepFailed(QStringLiteral("the debt page has no Delete"));
        QTest::mouseClick(remove, Qt::LeftButton);
    } else if (qobject_cast<AbsAssetDetailPage*>(page)) {
        auto* menu = page->findChild<QAbstractButton*>(QStringLiteral("settingsAction"));
        if (!menu)
            throw StepFailed(QStringLiteral("the details page has no menu"));
        QTest::mouseClick(menu, Qt::LeftButton);
        AssetInfoSheet* sheet = nullptr;
        // The search is repeated until the sheet has action buttons, and `sheet` keeps the last
        // find for the click that follows.
        waitFor(
            [&] {
                ModalOverlay* top = ModalOverlay::topOf(page);
                sheet = top ? top->findChild<AssetInfoSheet*>() : nullptr;
                return sheet && !sheet->titleWidget()->actionButtons().isEmpty();
            },
            QStringLiteral("the menu did not open"));
        // Delete is taken to be the first action in the title, so an action put before it would be
        // clicked instead.
        QTest::mouseClick(sheet->titleWidget()->actionButtons().constFirst(), Qt::LeftButton);
    } else {
        throw StepFailed(QStringLiteral("an unknown details page: ") + page->objectName());
    }

    // The check of `page` comes first, so a page that closes too early lets the wait run out
    // instead of a null page being searched for a dialog.
    waitFor([&] { return page && topReactDialog(page); }, QStringLiteral("no warning before the deletion"));
    QTest::mouseClick(topReactDialog(page)->confirmButton(), Qt::LeftButton);
    waitFor([&] { return page && topCodeDialog(page); }, QStringLiteral("no code to type back"));
    TextFieldAlertContent* codeDialog = topCodeDialog(page);
    // The code is the message's last word, as the user reads it.
    const QRegularExpressionMatch code =
        QRegularExpression(QStringLiteral("(\\d{4})\\s*$")).match(codeDialog->messageLabel()->text());
    if (!code.hasMatch())
        throw StepFailed(QStringLiteral("no code in: ") + codeDialog->messageLabel()->text());
    // The captured group leaves out blanks after the digits: a message ending in "4821 " types
    // 4821.
    QTest::keyClicks(codeDialog->field(), code.captured(1));
    QTest::mouseClick(codeDialog->confirmButton(), Qt::LeftButton);

    // Both must hold: the page object is destroyed, not just hidden, and the list is back on top.
    waitFor([&] { return !page && nav->top() == list; }, QStringLiteral("the details page stayed"));
    // The list refreshes after the deletion, so the row is judged again only when the refresh is
    // over and no entry is unbuilt. A debt has no row to miss, so only the refresh is awaited.
    waitFor(
        [list, row] {
            const QStringList kinds = list->entryKinds();
            return !list->state()->isRefreshing() && !kinds.contains(kUnbuilt) &&
                   (row.isEmpty() || !kinds.contains(row));
        },
        QStringLiteral("the asset list still shows %1").arg(row));
    const bool onDevice = storedAsset(id).has_value();
    const QStringList shown = list->entryKinds();
    // The list goes with the window, so its entries are copied before this.
    window.reset();
    return {{"on_device", onDevice}, {"list", QJsonArray::fromStringList(shown)}};
}

} // namespace zv::test
