#pragma once

#include "ui/home/leftside/base_left_side.h"

namespace zv {

/// The drawer of the phone layout: a scrolling column with the user header
/// and the items Budgets, Reimbursements (signed in, switch on), Search,
/// Cards, Installment Recurring (signed in), Feedback and Settings. A tap
/// opens the key's page over the home page; the drawer stays as it is.
class MobileLeftSide final : public BaseLeftSide
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MobileLeftSide)

public:
    explicit MobileLeftSide(Key key, QWidget* parent = nullptr);

    /// Opens the key's page; keys without a page do nothing.
    void onTabIndex(const QString& key) override;

protected:
    void build(QWidget* content) override;
};

} // namespace zv
