#pragma once

#include "model/book_config.h"
#include "model/category.h"
#include "ui/statistics/sheets/stat_bill_list_sheet.h"

#include <optional>

namespace zv {

/// The bills of one category in a period, read from the category's own
/// book (under the given month configuration), with its sub-categories'
/// bills when asked. The title counts from six bills; the header offers
/// the sort from five and always "Statistics", which opens the category's
/// single-item page.
class BillListByCategorySheet final : public StatBillListSheet
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillListByCategorySheet)

public:
    static constexpr int kCountFrom = 6;

    /// The title the budget screens give: the category's name, else "Bill List".
    static QString titleFor(const Category& category);

    BillListByCategorySheet(Key key, const QString& title, const DateFilter& date,
                            const std::optional<BookConfig>& config, const Category& category,
                            bool withSubCategories, const BookMemberFilter* members = nullptr,
                            QWidget* parent = nullptr);

    const Category& category() const { return m_category; }
    bool withSubCategories() const { return m_withSubs; }
    /// The category's id, -1 when it has none.
    qint64 getCategoryId() const { return m_category.id.value_or(-1); }

protected:
    QCoro::Task<std::optional<Items>> loadFromDB() override;
    QWidget* buildTitle(const QString& title, const std::optional<QString>& subTitle) override;
    QList<ActionItem> buildActions() override;

private:
    std::optional<BookConfig> m_config;
    Category m_category;
    bool m_withSubs;
};

} // namespace zv
