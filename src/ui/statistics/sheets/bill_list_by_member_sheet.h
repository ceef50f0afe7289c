#pragma once

#include "model/book_member.h"
#include "ui/statistics/sheets/stat_bill_list_sheet.h"

namespace zv {

/// The bills one member of a shared book recorded in a period, in the
/// chosen books. The title counts from five bills, the header offers the
/// sort from five and always "Statistics", which opens the member's
/// single-item page.
class BillListByMemberSheet final : public StatBillListSheet
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillListByMemberSheet)

public:
    static constexpr int kCountFrom = 5;

    BillListByMemberSheet(Key key, const QString& title, const DateFilter& date, const BookFilter& books,
                          const BookMember& member, QWidget* parent = nullptr);

    const BookMember& member() const { return m_member; }

protected:
    QCoro::Task<std::optional<Items>> loadFromDB() override;
    QWidget* buildTitle(const QString& title, const std::optional<QString>& subTitle) override;
    QList<ActionItem> buildActions() override;

private:
    BookMember m_member;
};

} // namespace zv
