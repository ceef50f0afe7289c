/*
 * Reads one credit card's figures from the places that show it, so that a journey can compare
 * them. Two steps deal with the shared `ServiceBalances`: one waits for a fetch under way, the
 * other starts a fetch and waits for its result. The figures step builds an asset list state and
 * then an account chooser, each gone at the end of its own block.
 */
#include "balance_steps.h"

#include "device_steps.h"

#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "ui/asset/list/asset_list_state.h"
#include "ui/asset/service_balances.h"
#include "ui/asset/submit/choose_asset_sheet_widget.h"
#include "ui/kit/base_page.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QTest>

#include <memory>

namespace zv::test {

namespace {

// Throws for a card that is not in the list; a card without an installment list counts as having 0
// plans.
QJsonObject cardOf(const QList<Asset>& assets, qint64 card)
{
    for (const Asset& a : assets) {
        if (a.assetId == card)
            return {{"money", a.money},
                    {"debt", a.getMoneyWithInstalment()},
                    {"available", a.getAvailable()},
                    {"plans", a.installmentList ? int(a.installmentList->size()) : 0}};
    }
    throw StepFailed(QStringLiteral("card %1 is not listed").arg(card));
}

QJsonObject figuresOf(const AssetListState& list, qint64 card)
{
    const AssetStat& stat = list.assetStat();
    QJsonObject figures = cardOf(stat.assetList(), card);
    figures.insert(QStringLiteral("credit_total"), stat.getTotalCredit());
    figures.insert(QStringLiteral("liability"), stat.getTotalLiability());
    figures.insert(QStringLiteral("installments"), stat.installMoney());
    return figures;
}

} // namespace

QJsonObject BalanceSteps::settled(const QJsonObject&)
{
    // With no fetch under way the wait ends at once, so this step belongs after the action that
    // starts one.
    const ServiceBalances& keeper = ServiceBalances::instance();
    if (!QTest::qWaitFor([&keeper] { return !keeper.isTaking(); }, 30000))
        throw StepFailed(QStringLiteral("the service's balances did not arrive"));
    return {};
}

QJsonObject BalanceSteps::launched(const QJsonObject&)
{
    if (CoreHooks::userId().isEmpty())
        throw StepFailed(QStringLiteral("nobody is signed in"));
    // A false result does not fail the step; it is passed on for the journey to judge.
    const bool stored = QCoro::waitFor(ServiceBalances::instance().take());
    return {{"stored", stored}};
}

QJsonObject BalanceSteps::cardFigures(const QJsonObject& step)
{
    const qint64 card = step.value(QStringLiteral("card")).toInteger();
    QJsonObject answer;

    // The asset list as its page opens it: the stored list first, then the service's.
    {
        AssetListState list;
        QList<QJsonObject> shown;
        // The state holds only its latest list, so the figures are taken at every change. An empty
        // list is skipped, because `figuresOf` would throw for the missing card from within the
        // signal.
        QObject::connect(&list, &AssetListState::changed, &list, [&] {
            if (!list.assetStat().assetList().isEmpty())
                shown << figuresOf(list, card);
        });
        QCoro::waitFor(list.doRefresh(true));
        // One snapshot would stand for both readings below; with more than two, the first and the
        // last are used.
        if (shown.size() < 2)
            throw StepFailed(QStringLiteral("the asset list was not read twice"));
        answer.insert(QStringLiteral("list_first"), shown.first());
        answer.insert(QStringLiteral("list_service"), shown.last());
        // Nothing is awaited after the event, so the figures show what the list did with it during
        // `sendEvent`.
        EventBus::eventBus().sendEvent(QStringLiteral("asset.refresh_local"));
        answer.insert(QStringLiteral("list_local"), figuresOf(list, card));
    }

    // The account chooser of the editors.
    {
        std::unique_ptr<ChooseAssetSheetWidget> chooser(
            BasePage::create<ChooseAssetSheetWidget>([](const std::optional<Asset>&) {}));
        chooser->resize(400, 700);
        chooser->show();
        waitLoaded(*chooser);
        QList<Asset> listed;
        // An entry may have no asset, and only those with one can be compared with the card.
        for (const ChooseAssetItem& item : chooser->items()) {
            if (item.asset)
                listed << *item.asset;
        }
        answer.insert(QStringLiteral("chooser"), cardOf(listed, card));
    }
    return answer;
}

} // namespace zv::test
