#pragma once

#include "model/book.h"
#include "model/category.h"
#include "net/api/asset_diff_params.h"

#include <optional>

namespace zv {

/// The choices of the balance-correction page: the difference between the
/// new and the old balance, the kind of the correction bill (income for a
/// rise, spending otherwise), its category and book, its flag bits and
/// remark. It starts from what the user chose last time: "last_billflag"
/// (an income correction drops flags that include "not in budgets") and
/// "last_category<kind>" with its book, which must be the user's own; else
/// the local default book and its default category.
class AssetDiffState final
{
public:
    AssetDiffState(double newBalance, double oldBalance);

    double newBalance() const { return m_newBalance; }
    double oldBalance() const { return m_oldBalance; }
    /// New minus old, to the cent.
    double difference() const { return m_difference; }
    /// 1 income when the difference is above 0, else 0 spending.
    int billKind() const { return m_difference > 0 ? 1 : 0; }

    int billFlags() const { return m_flags; }
    void setBillFlags(int flags) { m_flags = flags; }
    bool flagRowShown() const { return m_flagRowShown; }
    void setFlagRowShown(bool shown) { m_flagRowShown = shown; }
    bool hintShown() const { return m_hintShown; }
    /// The hint card's close: hidden for this user from now on.
    void closeHint();

    const std::optional<Category>& category() const { return m_category; }
    const std::optional<Book>& book() const { return m_book; }
    void setCategory(const std::optional<Category>& category, const std::optional<Book>& book);
    /// The remembered category and its book, else the default book's
    /// default category of the kind.
    void loadInitData();

    /// "Balance adjustment(50.00 ~ 75.25)".
    QString defaultRemark() const;
    /// "Exclude from I&E & Budget", …; none for no flag.
    static std::optional<QString> billFlagText(int flags);

    /// "Generate": the choices to send; the category and flags are
    /// remembered for the next correction.
    AssetDiffParams confirm(const QString& remark) const;

private:
    double m_newBalance;
    double m_oldBalance;
    double m_difference;
    int m_flags = 0;
    bool m_flagRowShown = true;
    bool m_hintShown = true;
    std::optional<Category> m_category;
    std::optional<Book> m_book;
};

} // namespace zv
