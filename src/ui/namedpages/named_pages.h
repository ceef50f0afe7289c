#pragma once

#include <QLatin1String>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

class QWidget;

namespace zv {

/// The names of pages that screens open without including them. Every name
/// a screen opens or builds is one of these (a test opens each of them).
namespace PageNames {
inline constexpr QLatin1String kSearch("SearchPage");
inline constexpr QLatin1String kBudgetManage("BudgetManagePage");
inline constexpr QLatin1String kSettings("SettingsPage");
inline constexpr QLatin1String kLogin("LoginPage");
inline constexpr QLatin1String kAccountInfo("AccountInfoPage");
inline constexpr QLatin1String kCardManage("CardManage");
inline constexpr QLatin1String kRepeatTaskTab("RepeatTaskTabPage");
inline constexpr QLatin1String kGuideHome("GuideHomePage");
inline constexpr QLatin1String kBxManage("BxManagePage");
inline constexpr QLatin1String kBillStat("BillStatPage");
inline constexpr QLatin1String kAssetList("AssetListPage");
inline constexpr QLatin1String kSingleStat("SingleStatPage");
inline constexpr QLatin1String kCategorySubmit("CategorySubmitPage");
inline constexpr QLatin1String kSubCateStatListSheet("SubCateStatListSheet");
inline constexpr QLatin1String kBillListByCategorySheet("BillListByCategorySheet");
inline constexpr QLatin1String kBillListByDay("BillListByDay");
inline constexpr QLatin1String kBillListByMemberSheet("BillListByMemberSheet");
inline constexpr QLatin1String kBillListByAsset("BillListByAsset");
inline constexpr QLatin1String kCategoryDeleteCheck("CategoryDeleteCheckPage");
inline constexpr QLatin1String kCateSort("CateSortPage");
inline constexpr QLatin1String kClearBook("ClearBookPage");
inline constexpr QLatin1String kAppendDebt("AppendDebtPage");
inline constexpr QLatin1String kPayDebt("PayDebtPage");
inline constexpr QLatin1String kDebtLoanHome("DebtLoanHomePage");
inline constexpr QLatin1String kDebtAssetDetail("DebtAssetDetailPage");
inline constexpr QLatin1String kCommonAssetDetail("CommonAssetDetailPage");
inline constexpr QLatin1String kCreditAssetDetail("CreditAssetDetailPage");
inline constexpr QLatin1String kChooseAssetType("ChooseAssetTypeSheetWidget");
inline constexpr QLatin1String kSubmitAssetCommon("SubmitAssetCommonWidget");
inline constexpr QLatin1String kSubmitLoan("SubmitLoanPage");
inline constexpr QLatin1String kAssetSort("AssetSortPage");
inline constexpr QLatin1String kHideAssetList("HideAssetListPage");
inline constexpr QLatin1String kAssetTrend("AssetTrendPage");
inline constexpr QLatin1String kAssetLine("AssetLinePage");
inline constexpr QLatin1String kRefundSubmit("RefundSubmitPage");
inline constexpr QLatin1String kInstallmentSubmit("InstallmentSubmitPage");
inline constexpr QLatin1String kCalendarHub("CalendarHubPage");
inline constexpr QLatin1String kExport("ExportPage");
inline constexpr QLatin1String kImport("ImportPage");
inline constexpr QLatin1String kLabs("LabsPage");
inline constexpr QLatin1String kMainBillListForMobile("MainBillListForMobile");
} // namespace PageNames

/// Pages opened by name with named arguments, so that a screen can open a
/// page whose screen is made elsewhere. The screen that owns a page
/// registers how it is made: a builder (a pushed page), a sheet builder (a
/// sheet), or an opener (a screen that shows itself, such as a dialog on
/// wide windows and a page on narrow ones). A name that nothing registered
/// (an outside link, a page of a later version) shows `UnavailablePage`.
/// Every open is recorded with its arguments, which is how tests see what a
/// control opened.
///
/// Argument names used so far: "filter" (a `DateFilter` as QVariant) for
/// `BudgetManagePage`, "initialTab" for `RepeatTaskTabPage`, "type" for
/// `BxManagePage`, "flag" for `AccountInfoPage`, "category" (a `Category` as
/// QVariant) for `SingleStatPage`, "parent" (the same) for `CategorySubmitPage`.
/// The statistics sheets: "title"; "filter" (a `DateFilter`); "books" (a
/// `QList<Book>`); "members" (a `QList<BookMember>`, empty for all); and
/// "stat", "colorIndex", "onItemTap" (a `CategoryStat`, an int and a
/// `std::function<void(const CategoryStat&, int)>`) for `SubCateStatListSheet`;
/// "bookConfig" (a `BookConfig`, absent when none), "category" (a `Category`)
/// and "withSubCategories" for `BillListByCategorySheet`; "member" (a
/// `BookMember`) for `BillListByMemberSheet`; "container" (a `QWidget*`) for
/// the home dashboard cards, made inside the page that shows them; "asset"
/// (an `Asset`) for the account pages and editors; "bill" (a `Bill`) and
/// "isNew" for `RefundSubmitPage`; "withInstallment" for the asset type
/// chooser, "assetType" (an `AssetType`) and "bank" (a `Bank`, absent when
/// none) for `SubmitAssetCommonWidget`.
class NamedPages final
{
public:
    using Builder = std::function<QWidget*(const QVariantMap& args)>;
    /// Shows the screen over `context` in its own way; answers what it
    /// showed (the sheet, dialog or page), or null when it showed nothing.
    using Opener = std::function<QWidget*(QWidget* context, const QVariantMap& args)>;

    /// One page that was opened.
    struct Opened
    {
        QString name;
        QVariantMap args;
    };

    NamedPages() = delete;

    /// Sets the page's builder; an empty one removes it.
    static void setBuilder(const QString& name, Builder builder);
    /// Sets the builder of a name that opens as a sheet (`openSheet`: a
    /// dialog on wide windows, else a bottom panel) instead of a pushed page;
    /// an empty one removes it.
    static void setSheetBuilder(const QString& name, Builder builder);
    /// Sets the opener of a name whose screen shows itself; an empty one
    /// removes it.
    static void setOpener(const QString& name, Opener opener);
    /// Whether the name has a page builder (a card slot shows only then).
    static bool hasBuilder(const QString& name);
    /// Whether anything is registered for the name: a builder, a sheet
    /// builder or an opener.
    static bool isRegistered(const QString& name);
    /// The page: from its builder (else the content of its sheet), else the
    /// page that says the page is not available.
    static QWidget* build(const QString& name, const QVariantMap& args = {});
    /// Records the open and shows the name's screen over `context`: its
    /// opener's, its sheet over the window, else the built page pushed on the
    /// stack of `context`. Null (and nothing recorded) when `context` is null,
    /// or has no stack for a page.
    static QWidget* open(QWidget* context, const QString& name, const QVariantMap& args = {});

    /// Every open since the last clear, oldest first.
    static QList<Opened> opened();
    static void clearOpened();
    /// Removes every builder and the record (tests).
    static void reset();
};

} // namespace zv
