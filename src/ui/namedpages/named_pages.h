#pragma once

#include <QLatin1String>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

class QWidget;

namespace zv {

/// The names of pages that screens open without including them.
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
} // namespace PageNames

/// Pages opened by name with named arguments, so that a screen can open a
/// page whose screen is made elsewhere (or not yet at all). The screen that
/// owns a page registers its builder; a name without a builder gives a
/// titled placeholder page (`UnavailablePage`). Every open is recorded with its
/// arguments, which is how tests see what a control opened.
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
/// the home dashboard cards, made inside the page that shows them.
class NamedPages final
{
public:
    using Builder = std::function<QWidget*(const QVariantMap& args)>;

    /// One page that was opened.
    struct Opened
    {
        QString name;
        QVariantMap args;
    };

    NamedPages() = delete;

    /// Sets the page's builder; an empty one brings the placeholder back.
    static void setBuilder(const QString& name, Builder builder);
    /// Sets the builder of a name that opens as a sheet (`openSheet`: a
    /// dialog on wide windows, else a bottom panel) instead of a pushed page;
    /// an empty one removes it.
    static void setSheetBuilder(const QString& name, Builder builder);
    static bool hasBuilder(const QString& name);
    /// The page: from its builder, else a placeholder titled for the name.
    static QWidget* build(const QString& name, const QVariantMap& args = {});
    /// Builds the page, records the open and pushes the page on the stack
    /// of `context`. Null (and nothing recorded) when `context` has no stack.
    /// A name with a sheet builder opens its sheet over the window of
    /// `context` instead and answers the sheet's layer.
    static QWidget* open(QWidget* context, const QString& name, const QVariantMap& args = {});

    /// Every open since the last clear, oldest first.
    static QList<Opened> opened();
    static void clearOpened();
    /// Removes every builder and the record (tests).
    static void reset();
};

} // namespace zv
