/*
 * Offers the asset types by group and hands the chosen type, with a bank or coin icon where one is
 * needed, to a callback. Rows come from the local table or the server, and filterData gives both
 * the same shape: an empty lead row, then one row per group. A tap goes from a group card to
 * onTypeTap, which either finishes at once or opens a second sheet for the icon. Both ways end in
 * finish, which closes this sheet and then calls back.
 */
#include "ui/asset/assettype/choose_asset_type_sheet.h"

#include "core/responsive.h"
#include "core/shared_functions.h"
#include "db/asset_type_dao.h"
#include "i18n/s.h"
#include "net/api/asset_api.h"
#include "ui/asset/asset_icon_widget.h"
#include "ui/asset/asseticon/choose_bank_sheet.h"
#include "ui/asset/assettype/asset_type_group_widget.h"
#include "ui/kit/corner_radii.h"
#include "ui/kit/option/zv_list_tile.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/sheet/sheet_title_widget.h"
#include "ui/kit/show_sheet.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/theme_helper.h"

#include <QVBoxLayout>

namespace zv {

namespace {

const QString kTypeRefreshKey = QStringLiteral("time_refresh_assettypev3");

AbsListSheetWidget::Params typeSheetParams()
{
    AbsListSheetWidget::Params params;
    params.title = S::title_choose_asset_type();
    params.shrinkWrap = false;
    return params;
}

} // namespace

// Returns the sheet that the builder made, or null if openSheet did not run it. The builder
// captures locals by reference and moves onChosen away, so it has to run at most once and before
// openSheet returns.
ChooseAssetTypeSheetWidget* ChooseAssetTypeSheetWidget::show(QWidget* context, OnChosen onChosen,
                                                             bool withInstallment)
{
    ChooseAssetTypeSheetWidget* made = nullptr;
    SheetOptions options;
    options.isFullHeight = true;
    options.backgroundColor = ThemeHelper::currentTheme().canvasColor;
    QWidget* window = context ? context->window() : nullptr;
    // The size of the window decides, not that of the context widget; without a context the sheet
    // is not shown as a dialog.
    options.showAsDialog = window && Responsive::isTablet(QSizeF(window->size()));
    openSheet(
        context,
        [&](QWidget*) {
            made = BasePage::create<ChooseAssetTypeSheetWidget>(std::move(onChosen), withInstallment);
            return made;
        },
        options);
    return made;
}

ChooseAssetTypeSheetWidget::ChooseAssetTypeSheetWidget(Key key, OnChosen onChosen, bool withInstallment)
    : AbsListSheetState<std::optional<AssetTypeGroup>>(key, typeSheetParams(), std::nullopt),
      m_onChosen(std::move(onChosen)), m_withInstallment(withInstallment)
{
    setObjectName(QStringLiteral("ChooseAssetTypeSheet"));
    setMinimumHeight(420);
    // The group cards stand on the canvas colour.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ThemeHelper::currentTheme().canvasColor);
    setPalette(palette);
}

QList<std::optional<AssetTypeGroup>>
ChooseAssetTypeSheetWidget::filterData(const QList<AssetTypeWrapper>& catalogue)
{
    // The nullopt lead row stands for the installment entry or, without it, the gap above the
    // first card; buildItem decides which. It is there for an empty catalogue too, so the list has
    // at least one row.
    QList<std::optional<AssetTypeGroup>> rows{std::nullopt};
    for (const AssetTypeGroup& group : AssetTypeGroup::fromCatalogue(catalogue))
        rows << group;
    return rows;
}

// Gives the list type for the second sheet: "coin" for stype 46, an empty text for 12 and 21. The
// empty text is an answer as well, and only nullopt means that no second sheet opens, so callers
// must test the optional and not the text.
std::optional<QString> ChooseAssetTypeSheetWidget::secondChoiceOf(const AssetType& type)
{
    if (type.stype == 46)
        return ChooseBankSheetWidget::kCoinList;
    if (type.stype == 12 || type.stype == 21)
        return QString();
    return std::nullopt;
}

QCoro::Task<std::optional<ChooseAssetTypeSheetWidget::Items>> ChooseAssetTypeSheetWidget::loadFromDB()
{
    const DbResult<QList<AssetTypeWrapper>> local = AssetTypeDao().listAll();
    if (!local.ok()) {
        qWarning() << "asset type list:" << local.error();
        // A failed read still yields the lead row, so the installment entry can show; the size of
        // 1 makes needRefresh ask the server.
        co_return filterData({});
    }
    co_return filterData(local.value());
}

QCoro::Task<bool> ChooseAssetTypeSheetWidget::needRefresh(std::optional<Items> local)
{
    // One row is the lead row alone, which means no groups: the server is asked whatever the stamp
    // says.
    if (!local || local->size() <= 1)
        co_return true;
    co_return isExpired(kTypeRefreshKey, kRefreshIntervalMs);
}

QCoro::Task<std::optional<ChooseAssetTypeSheetWidget::Items>> ChooseAssetTypeSheetWidget::loadFromAPI()
{
    QCoro::Task<APIResult> call = AssetAPI().typeList();
    const APIResult result = co_await std::move(call);
    if (!result.isSuccess())
        co_return std::nullopt;
    const QList<AssetTypeWrapper> catalogue = result.dataAs<QList<AssetTypeWrapper>>();
    recordExpire(kTypeRefreshKey);
    // The catalogue is stored as it came, and filterData is applied on each load; if storing
    // fails, this sheet still shows the answer.
    const DbResult<void> saved = AssetTypeDao().saveAll(catalogue, true);
    if (!saved.ok())
        qWarning() << "asset type list not stored:" << saved.error();
    co_return filterData(catalogue);
}

QWidget* ChooseAssetTypeSheetWidget::buildTitle(const QString& title, const std::optional<QString>& subTitle)
{
    auto* header = new SheetTitleWidget(title, subTitle, buildActions(), this);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, ThemeHelper::currentTheme().canvasColor);
    header->setPalette(palette);
    return header;
}

QWidget* ChooseAssetTypeSheetWidget::buildItem(const std::optional<AssetTypeGroup>& row, int)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(0);
    if (!row) {
        if (!m_withInstallment) {
            box->setFixedHeight(12);
            return box;
        }
        layout->setContentsMargins(12, 12, 12, 12);
        ZVListTile::Options tile;
        tile.icon = new AssetIconWidget(QString(), QStringLiteral("assets/icons/ic_asset_installment.svg"));
        tile.title = S::installment_submit_title();
        tile.trailing = new ArrowIndicatorRightWidget;
        tile.shape = CornerRadii::all(12);
        tile.onTap = [this] { openInstallment(); };
        auto* entry = new ZVListTile(tile, box);
        entry->setObjectName(QStringLiteral("installmentEntry"));
        layout->addWidget(entry);
        return box;
    }
    layout->addWidget(new AssetTypeGroupWidget(
        *row, [this](const AssetType& type) { onTypeTap(type); }, box));
    return box;
}

void ChooseAssetTypeSheetWidget::openInstallment()
{
    NamedPages::open(this, PageNames::kInstallmentSubmit);
}

void ChooseAssetTypeSheetWidget::onTypeTap(const AssetType& type)
{
    const std::optional<QString> listType = secondChoiceOf(type);
    if (!listType) {
        finish(type, std::nullopt);
        return;
    }
    // The pick comes later, when this sheet may be gone, so the lambdas reach it through self and
    // hold their own copy of the type.
    QPointer<ChooseAssetTypeSheetWidget> self(this);
    SheetOptions options;
    options.isFullHeight = true;
    options.showAsDialog = Responsive::isTablet(QSizeF(window()->size()));
    openSheet(
        this,
        [self, type, listType](QWidget*) -> QWidget* {
            if (!self)
                return nullptr;
            auto* sheet = BasePage::create<ChooseBankSheetWidget>(
                [self, type](const Bank& bank) {
                    if (!self)
                        return;
                    // The bank sheet closes first, then finish closes this one.
                    if (self->m_bankSheet)
                        closeSheet(self->m_bankSheet);
                    self->finish(type, bank);
                },
                QString(), *listType);
            self->m_bankSheet = sheet;
            return sheet;
        },
        options);
}

// The bank is nullopt for a type without a second choice. Without a callback the sheet closes just
// the same.
void ChooseAssetTypeSheetWidget::finish(const AssetType& type, const std::optional<Bank>& bank)
{
    // Closing may delete the sheet: keep what the call needs first.
    const OnChosen onChosen = m_onChosen;
    closeSheet(this);
    if (onChosen)
        onChosen(type, bank);
}

} // namespace zv
