/*
 * Reads and replaces the accounts of a user and attaches to credit cards the instalment plans,
 * which InstallmentDao reads separately. The replace methods take a fresh list, let
 * PendingBalances::keepLocal() work on it, delete the old rows and save the new ones, in that
 * order and in one transaction. The shared-limit and grace-period methods build on the same reads
 * and work for the signed-in user. A failed step ends the method and its error is passed on to the
 * caller.
 */
#include "db/asset_dao.h"

#include "core/core_hooks.h"
#include "db/grace_period_disable_dao.h"
#include "db/installment_dao.h"
#include "db/pending_balances.h"

#include <QSet>

namespace zv {

namespace {

const QString kUserId = QStringLiteral("userid");
const QString kType = QStringLiteral("type");
const QString kStatus = QStringLiteral("status");

QString signedInUser()
{
    // The hook may be unset; the user id is then empty.
    return CoreHooks::userId ? CoreHooks::userId() : QString();
}

} // namespace

const QList<OrderByCol>& AssetDao::assetSortCols()
{
    static const QList<OrderByCol> cols{{QStringLiteral("type"), true},
                                        {QStringLiteral("sort"), true},
                                        {QStringLiteral("stype"), true},
                                        {QStringLiteral("createtime"), true}};
    return cols;
}

const QList<OrderByCol>& AssetDao::debtLoanSortCols()
{
    static const QList<OrderByCol> cols{{QStringLiteral("sort"), true},
                                        {QStringLiteral("createtime"), false}};
    return cols;
}

DbResult<void> AssetDao::loadInstallments(Asset& asset, const QString& userId) const
{
    // Plans are looked up by user and account together, so the caller chooses whose plans count:
    // the account's own user in findById(), the user asked for in the lists.
    DbResult<QList<Installment>> plans = InstallmentDao().listByAsset(userId, asset.assetId);
    if (!plans)
        return DbError{plans.error()};
    asset.installmentList = std::move(plans).value();
    return {};
}

DbResult<std::optional<Asset>> AssetDao::findById(std::optional<qint64> id) const
{
    // A missing id is read as -2 and so joins those below 1: the answer is "no account", without a
    // query.
    if (id.value_or(-2) < 1)
        return std::optional<Asset>();
    DbResult<std::optional<Asset>> found = BaseDao::findById(*id);
    if (!found || !found.value())
        return found;
    // A reference into the result, so the plans loaded below are part of what is returned.
    Asset& asset = *found.value();
    if (asset.type == Asset::kTypeCredit) {
        const DbResult<void> loaded = loadInstallments(asset, asset.userid);
        if (!loaded)
            return DbError{loaded.error()};
    }
    return found;
}

DbResult<QList<Asset>> AssetDao::listAllAssets(const QString& userId, int status,
                                               const AssetListOptions& options) const
{
    // Column names and values are matched by position, so whatever adds to one list must add to
    // the other in the same order.
    QStringList wheres{kUserId};
    QVariantList args{userArg(userId)};
    if (options.withDebtLoan) {
        // A negative status or incountFlag means no condition on that column.
        if (status >= 0) {
            wheres << kStatus;
            args << status;
        }
        if (options.incountFlag >= 0) {
            wheres << QStringLiteral("incount");
            args << options.incountFlag;
        }
    } else {
        // In this branch incountFlag is not looked at; it takes effect together with withDebtLoan.
        wheres << QStringLiteral("type!");
        args << Asset::kTypeDebtLoan;
        if (status >= 0) {
            wheres << kStatus;
            args << status;
        }
    }
    if (options.type) {
        wheres << kType;
        args << *options.type;
    }
    ListOptions list;
    list.orderCols = assetSortCols();
    DbResult<QList<Asset>> assets = listAll(wheres, args, list);
    if (!assets)
        return assets;
    for (Asset& asset : assets.value()) {
        if (asset.type != Asset::kTypeCredit)
            continue;
        // One more query for each credit card in the list. A single failure fails the whole list,
        // so no card is returned with its plans silently absent.
        const DbResult<void> loaded = loadInstallments(asset, userId);
        if (!loaded)
            return DbError{loaded.error()};
    }
    return assets;
}

DbResult<QList<Asset>> AssetDao::listDebtLoan(const QString& userId, bool isDebt, bool finished) const
{
    ListOptions list;
    list.orderCols = debtLoanSortCols();
    return listAll({kUserId, kType, QStringLiteral("stype"), kStatus},
                   {userArg(userId), Asset::kTypeDebtLoan, isDebt ? Asset::kSTypeDebt : Asset::kSTypeLoan,
                    finished ? Asset::kStatusFinished : Asset::kStatusNormal},
                   list);
}

DbResult<QList<Asset>> AssetDao::listBySType(const QString& userId, int stype) const
{
    // Accounts of each status are included, and cards come without their plans, unlike in
    // listAllAssets().
    return listAll({kUserId, QStringLiteral("stype")}, {userArg(userId), stype});
}

DbResult<QList<Asset>> AssetDao::savePreviewList(const QString& userId, QList<Asset> assets, int status) const
{
    // The delete and the saves share one transaction, so that a failed save does not cost the user
    // the rows already deleted.
    const DbResult<void> done = inTransaction([&](const QSqlDatabase&) -> DbResult<void> {
        if (const DbResult<void> kept = PendingBalances::keepLocal(userId, assets); !kept)
            return kept;
        // The repayment time is recorded on the device when a repayment is
        // saved; the server's copy may lag behind it.
        for (Asset& asset : assets) {
            if (asset.type != Asset::kTypeCredit)
                continue;
            // This has to come before the delete below, which would take the stored repayment time
            // with it. A card without a stored row keeps the time it came with.
            const DbResult<std::optional<QVariantMap>> row = findItemById(asset.assetId);
            if (!row)
                return DbError{row.error()};
            if (!row.value() || row.value()->isEmpty())
                continue;
            const QVariant stored = row.value()->value(QStringLiteral("lastpaytime"));
            // A row without a repayment time gives -1, even when the incoming card has one.
            asset.lastPayTime = stored.isNull() || !stored.isValid() ? qint64(-1) : stored.toLongLong();
        }

        // Rows of the user's other statuses stay; just the status this list stands for is
        // replaced.
        const DbResult<int> deleted = deleteAll({kUserId, kStatus}, {userArg(userId), status});
        if (!deleted)
            return DbError{deleted.error()};
        const DbResult<void> saved = saveAll(assets);
        if (!saved)
            return saved;

        QList<Installment> plans;
        // Plans that came with the list are gathered to be saved once after the loop. Those loaded
        // from the table are already stored and are attached to the card alone.
        for (Asset& asset : assets) {
            if (asset.installmentList) {
                plans << *asset.installmentList;
            } else if (asset.type == Asset::kTypeCredit) {
                // A list without the cards' plans: the stored plans still
                // count, as they do when the list is read from the table.
                if (const DbResult<void> loaded = loadInstallments(asset, userId); !loaded)
                    return loaded;
            }
        }
        if (plans.isEmpty())
            return {};
        return InstallmentDao().saveAll(plans);
    });
    if (!done)
        return DbError{done.error()};
    // The list was changed inside the transaction, so the caller gets it with the stored repayment
    // times and the loaded plans.
    return assets;
}

DbResult<QList<Asset>> AssetDao::replaceDebtLoanList(const QString& userId, int stype, int status,
                                                     QList<Asset> assets) const
{
    const DbResult<void> done = inTransaction([&](const QSqlDatabase&) -> DbResult<void> {
        if (const DbResult<void> kept = PendingBalances::keepLocal(userId, assets); !kept)
            return kept;
        // The conditions name user, type, subtype and status, so replacing one list, such as the
        // finished debts, leaves the other debts and loans alone.
        const DbResult<int> deleted = deleteAll({kUserId, kType, QStringLiteral("stype"), kStatus},
                                                {userArg(userId), Asset::kTypeDebtLoan, stype, status});
        if (!deleted)
            return DbError{deleted.error()};
        return saveAll(assets);
    });
    if (!done)
        return DbError{done.error()};
    return assets;
}

DbResult<void> AssetDao::reOrder(QList<Asset>& assets) const
{
    // The position in the list becomes the sort value, from 0 without gaps. Whole accounts are
    // then saved, so the list should hold current data and not just the new order.
    for (qsizetype i = 0; i < assets.size(); ++i)
        assets[i].sort = static_cast<int>(i);
    return saveAll(assets);
}

DbResult<std::optional<QList<Asset>>> AssetDao::loadSharedLimitAsset(const Asset& asset) const
{
    // Three outcomes differ: no value for an account without credit data, an empty list for a card
    // that shares with no other, else the group with the owner first.
    if (!asset.creditInfo)
        return std::optional<QList<Asset>>();
    ListOptions list;
    list.orderCols = assetSortCols();
    const DbResult<QList<Asset>> cards =
        listAll({kUserId, kType}, {userArg(signedInUser()), Asset::kTypeCredit}, list);
    if (!cards)
        return DbError{cards.error()};

    const auto sharesWith = [](const Asset& card, qint64 ownerId) {
        return card.creditInfo && card.creditInfo->shareid && *card.creditInfo->shareid == ownerId;
    };
    std::optional<Asset> owner;
    QList<Asset> members;
    // A card that does not point to another is taken as the owner itself, and the cards naming its
    // id are the members.
    if (!asset.creditInfo->isSharedLimit()) {
        owner = asset;
        for (const Asset& card : cards.value()) {
            if (sharesWith(card, asset.assetId))
                members << card;
        }
    } else {
        // The card points to its owner, so the owner is looked up by that id, and the card itself
        // turns up again among the members. If the owner is not in the list, the group has members
        // alone.
        const qint64 ownerId = *asset.creditInfo->shareid;
        for (const Asset& card : cards.value()) {
            if (card.assetId == ownerId)
                owner = card;
            else if (sharesWith(card, ownerId))
                members << card;
        }
    }
    if (members.isEmpty())
        return std::optional<QList<Asset>>(QList<Asset>());

    QList<Asset> group;
    if (owner)
        group << *owner;
    group << members;
    double balance = 0;
    for (Asset& card : group) {
        if (card.type == Asset::kTypeCredit) {
            const DbResult<void> loaded = loadInstallments(card, card.userid);
            if (!loaded)
                return DbError{loaded.error()};
        }
        // Plans lower a card's share. An owner at -500 with 200 in plans counts as -700; with a
        // second card at -300 and no plans the shared balance is -1000.
        double share = card.money;
        if (card.installmentList && !card.installmentList->isEmpty())
            share -= card.getInstallMoney();
        balance += share;
    }
    // A second pass, because the sum is complete only after each card has been counted.
    for (Asset& card : group) {
        if (card.creditInfo)
            card.creditInfo->sharedBalance = balance;
    }
    if (owner) {
        // The copy is made after the balance has been set, so the owner that members refer to
        // carries it too. The owner was added first, which is why it is group.first() and the loop
        // starts at 1.
        const auto sharedOwner = std::make_shared<const Asset>(group.first());
        for (qsizetype i = 1; i < group.size(); ++i) {
            if (group[i].creditInfo)
                group[i].creditInfo->sharedOwner = sharedOwner;
        }
    }
    return std::optional<QList<Asset>>(std::move(group));
}

DbResult<QList<GracePeriod>> AssetDao::loadGracePeriodList() const
{
    const DbResult<QList<GracePeriodDisable>> disabled = GracePeriodDisableDao().listAll();
    if (!disabled)
        return DbError{disabled.error()};
    // Collected into a set so that each card below is checked without searching the list again.
    QSet<qint64> switchedOff;
    for (const GracePeriodDisable& d : disabled.value())
        switchedOff.insert(d.id);

    AssetListOptions options;
    options.type = Asset::kTypeCredit;
    const DbResult<QList<Asset>> cards = listAllAssets(signedInUser(), Asset::kStatusNormal, options);
    if (!cards)
        return DbError{cards.error()};
    QList<GracePeriod> rows;
    for (const Asset& card : cards.value()) {
        // A card needs a statement day of at least 1 and a payment day text to get a row; the
        // others are left out, since the calculations below work from that data.
        if (!card.creditInfo)
            continue;
        const CreditInfo& credit = *card.creditInfo;
        // -1 is the record's "no statement day".
        if (!credit.statedate || *credit.statedate < 1 || !credit.paydate2 || credit.paydate2->isEmpty())
            continue;
        // The last argument is true unless the card's id is in the set, so a card nobody has
        // switched off counts as on.
        rows << GracePeriod(card, GracePeriod::calculateCurrentGracePeriod(credit),
                            GracePeriod::calculateMaxGracePeriod(credit),
                            !switchedOff.contains(card.assetId));
    }
    GracePeriod::sort(rows);
    return rows;
}

} // namespace zv
