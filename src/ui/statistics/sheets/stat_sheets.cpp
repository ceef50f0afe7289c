/*
 * Turns the loosely typed argument maps of named pages into constructor calls for the statistics'
 * sheets. Small helpers read one argument each and fall back to a default, so a missing argument
 * does not keep a sheet from being built. The builders capture nothing: whatever a sheet needs has
 * to be in the map. BasePage::create() takes the constructor arguments that follow the key.
 */
#include "ui/statistics/sheets/stat_sheets.h"

#include "i18n/s.h"
#include "model/filter/book_filter.h"
#include "model/filter/book_member_filter.h"
#include "ui/kit/base_page.h"
#include "ui/namedpages/named_pages.h"
#include "ui/statistics/sheets/bill_list_by_asset.h"
#include "ui/statistics/sheets/bill_list_by_category_sheet.h"
#include "ui/statistics/sheets/bill_list_by_day.h"
#include "ui/statistics/sheets/bill_list_by_member_sheet.h"
#include "ui/statistics/sheets/sub_cate_stat_list_sheet.h"

#include <memory>

namespace zv {

namespace {

// Returns the argument only if it was stored as exactly T. Nothing is converted: a number under
// "title" gives nullopt, just as a missing key does, whose invalid QVariant matches no T. Callers
// must therefore wrap the very type that is read here.
template <class T> std::optional<T> argOf(const QVariantMap& args, const QString& name)
{
    const QVariant value = args.value(name);
    // The type check must come before the cast, since constData() is an untyped pointer and the
    // cast itself verifies nothing.
    if (value.metaType() == QMetaType::fromType<T>())
        return *static_cast<const T*>(value.constData()); // some records have no default form
    return std::nullopt;
}

QString titleArg(const QVariantMap& args)
{
    return argOf<QString>(args, QStringLiteral("title")).value_or(S::bill_list_title());
}

DateFilter dateArg(const QVariantMap& args)
{
    // Without a period the sheet falls back to the filter newMonthFilter() gives.
    return argOf<DateFilter>(args, QStringLiteral("filter")).value_or(DateFilter::newMonthFilter());
}

std::unique_ptr<BookFilter> booksArg(const QVariantMap& args)
{
    auto books = std::make_unique<BookFilter>();
    // A missing list adds no books, so the result is never null and can be dereferenced by the
    // builders.
    books->addAll(argOf<QList<Book>>(args, QStringLiteral("books")).value_or(QList<Book>()));
    return books;
}

/// None for no members: every member's bills.
std::unique_ptr<BookMemberFilter> membersArg(const QVariantMap& args)
{
    const QList<BookMember> members =
        argOf<QList<BookMember>>(args, QStringLiteral("members")).value_or(QList<BookMember>());
    // Null and an empty filter are kept apart: null stands for no restriction by member.
    if (members.isEmpty())
        return nullptr;
    auto filter = std::make_unique<BookMemberFilter>();
    for (const BookMember& member : members)
        filter->addMember(member);
    return filter;
}

} // namespace

void StatSheets::registerPages()
{
    NamedPages::setSheetBuilder(PageNames::kSubCateStatListSheet, [](const QVariantMap& args) -> QWidget* {
        const CategoryStat stat = argOf<CategoryStat>(args, QStringLiteral("stat")).value_or(CategoryStat());
        // Read by conversion, unlike the argOf() arguments: a missing index becomes 0.
        const int colorIndex = args.value(QStringLiteral("colorIndex")).toInt();
        // The callback must be stored as this exact std::function type; a bare lambda in the map
        // would not match and would count as absent. The sheet then gets an empty function.
        auto onTap = argOf<std::function<void(const CategoryStat&, int)>>(args, QStringLiteral("onItemTap"));
        return BasePage::create<SubCateStatListSheet>(stat, colorIndex,
                                                      onTap.value_or(SubCateStatListSheet::OnItemTap()));
    });
    NamedPages::setSheetBuilder(PageNames::kBillListByCategorySheet, [](const QVariantMap& args) -> QWidget* {
        const auto members = membersArg(args);
        // The book configuration stays optional and is passed on as nullopt when absent, while a
        // missing category is replaced by a default one.
        return BasePage::create<BillListByCategorySheet>(
            titleArg(args), dateArg(args), argOf<BookConfig>(args, QStringLiteral("bookConfig")),
            argOf<Category>(args, QStringLiteral("category")).value_or(Category()),
            args.value(QStringLiteral("withSubCategories")).toBool(), members.get());
    });
    NamedPages::setSheetBuilder(PageNames::kBillListByDay, [](const QVariantMap& args) -> QWidget* {
        const auto books = booksArg(args);
        const auto members = membersArg(args);
        return BasePage::create<BillListByDay>(titleArg(args), dateArg(args), *books, members.get());
    });
    NamedPages::setSheetBuilder(PageNames::kBillListByMemberSheet, [](const QVariantMap& args) -> QWidget* {
        // The fallback is spelled out with -1 and a null name instead of a default-constructed
        // member.
        const BookMember member =
            argOf<BookMember>(args, QStringLiteral("member")).value_or(BookMember(-1, QString()));
        const auto books = booksArg(args);
        return BasePage::create<BillListByMemberSheet>(titleArg(args), dateArg(args), *books, member);
    });
    NamedPages::setSheetBuilder(PageNames::kBillListByAsset, [](const QVariantMap& args) -> QWidget* {
        const Asset asset = argOf<Asset>(args, QStringLiteral("asset")).value_or(Asset());
        // A missing "showInitValue" reads as false, which leaves the initial amount out.
        return BasePage::create<BillListByAsset>(titleArg(args), dateArg(args), asset,
                                                 args.value(QStringLiteral("showInitValue")).toBool());
    });
}

} // namespace zv
