/*
 * Works out the difference between two balances and keeps the choices for its correction bill. The
 * constructor reads the per-user settings, loadInitData adds category and book from the database,
 * and setters take the user's changes. Only confirm stores category and flags for next time;
 * closeHint stores its own setting at once.
 */
#include "ui/asset/diff/asset_diff_state.h"

#include "core/core_hooks.h"
#include "core/decimal.h"
#include "core/format_money.h"
#include "core/kv.h"
#include "core/user_api_configs.h"
#include "db/book_dao.h"
#include "db/category_dao.h"
#include "i18n/s.h"

#include <QDebug>

namespace zv {

namespace {

const QString kDiffHintKey = QStringLiteral("show_asset_diff_guidev2");
const QString kDiffFlagKey = QStringLiteral("last_billflag");

// One key per bill kind: "last_category0" for spending and "last_category1" for income, so each
// remembers its own category.
QString diffLastCategoryKey(int kind)
{
    return QStringLiteral("last_category") + QString::number(kind);
}

QString diffUserId()
{
    return CoreHooks::userId ? CoreHooks::userId() : QString();
}

QString diffPlainMoney(double value)
{
    MoneyFormatOptions options;
    options.decimals = 2;
    return formatMoney(value, options);
}

} // namespace

AssetDiffState::AssetDiffState(double newBalance, double oldBalance)
    : m_newBalance(newBalance), m_oldBalance(oldBalance), m_difference(Decimal::sub(newBalance, oldBalance))
{
    m_flagRowShown = UserApiConfigs::isBillFlagOpen();
    m_hintShown = KV::getUserBool(kDiffHintKey, true);
    // A remembered 3 on a rising balance starts as 0, so bit 1 is dropped along with bit 2. The
    // stored value stays as it is until confirm.
    m_flags = int(KV::getUserInt(kDiffFlagKey, 0));
    // Income cannot be kept out of budgets: such a remembered choice starts empty.
    if (billKind() == 1 && (m_flags & 2) != 0)
        m_flags = 0;
}

void AssetDiffState::closeHint()
{
    m_hintShown = false;
    KV::saveUserBool(kDiffHintKey, false);
}

void AssetDiffState::setCategory(const std::optional<Category>& category, const std::optional<Book>& book)
{
    m_category = category;
    m_book = book;
}

void AssetDiffState::loadInitData()
{
    const QString userId = diffUserId();
    const qint64 lastId = KV::getUserInt(diffLastCategoryKey(billKind()), -1);
    std::optional<Category> category;
    std::optional<Book> book;
    // Nothing remembered reads as -1 and skips the lookup. A failed lookup leaves category empty,
    // which leads to the defaults below.
    if (lastId > 0) {
        const DbResult<std::optional<Category>> found = CategoryDao().findById(lastId);
        if (found.ok())
            category = found.value();
    }
    if (category) {
        const DbResult<std::optional<Book>> found = BookDao().findByUserAndId(category->bookId, userId);
        if (found.ok())
            book = found.value();
    }
    // Without a category there is no book either, so this also covers a first use. The category is
    // cleared with the book because it belongs to the rejected one.
    if (!book || !book->isBookOwner(userId)) {
        book = Book::newDefaultBook();
        category.reset();
    }
    // A failed query is only logged. The category then stays empty and confirm sends -1.
    if (!category) {
        const DbResult<std::optional<Category>> fallback =
            CategoryDao().findDefaultCategory(userId, book->bookid, billKind());
        if (fallback.ok())
            category = fallback.value();
        else
            qWarning() << "default category:" << fallback.error();
    }
    m_book = book;
    m_category = category;
}

QString AssetDiffState::defaultRemark() const
{
    return S::asset_money_diff_short() + S::common_money_space() + QLatin1Char('(') + diffPlainMoney(m_oldBalance) +
           QStringLiteral(" ~ ") + diffPlainMoney(m_newBalance) + QLatin1Char(')');
}

// Reads bits 1 and 2 only: 3 gives the combined text, and 0 or 4 gives none.
std::optional<QString> AssetDiffState::billFlagText(int flags)
{
    const bool notCount = (flags & 1) != 0;
    const bool notBudget = (flags & 2) != 0;
    if (notCount && notBudget)
        return S::bill_flag_both();
    if (notCount)
        return S::bill_flag_not_count_short();
    if (notBudget)
        return S::bill_flag_not_budget_short();
    return std::nullopt;
}

// Although const, it writes to the settings. Without a category id, the remembered category is
// left untouched.
AssetDiffParams AssetDiffState::confirm(const QString& remark) const
{
    AssetDiffParams params;
    params.cateid = m_category && m_category->id ? *m_category->id : -1;
    params.billflag = m_flags;
    params.remark = remark.trimmed();
    if (m_category && m_category->id)
        KV::saveUserInt(diffLastCategoryKey(billKind()), *m_category->id);
    // Unlike the category, the flags share one key for both kinds.
    KV::saveUserInt(kDiffFlagKey, m_flags);
    return params;
}

} // namespace zv
