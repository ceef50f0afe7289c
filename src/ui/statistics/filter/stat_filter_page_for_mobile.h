#pragma once

#include "model/filter/book_filter.h"
#include "model/filter/book_member_filter.h"
#include "model/filter/date_filter.h"
#include "ui/kit/base_page.h"

#include <functional>

namespace zv {

class BillStatFilterList;
class StatPageState;
class ZVAppBar;

/// The statistics filters on a phone: the filter panel on a page of its
/// own, collecting the choices without touching the statistics page.
/// Confirm hands the period, the ledgers and the members to `onConfirm`, in
/// that order, and closes the page; Back (or Escape) hands nothing.
class StatFilterPageForMobile final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatFilterPageForMobile)

public:
    using OnConfirm = std::function<void(const DateFilter&, const BookFilter&, const BookMemberFilter&)>;

    StatFilterPageForMobile(Key key, StatPageState& page, OnConfirm onConfirm, QWidget* parent = nullptr);

    BillStatFilterList* panel() const { return m_panel; }
    ZVAppBar* appBar() const { return m_appBar; }
    QAbstractScrollArea* primaryScrollArea() const override;
    /// The app bar's Confirm.
    void confirm();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    OnConfirm m_onConfirm;
    ZVAppBar* m_appBar = nullptr;
    BillStatFilterList* m_panel = nullptr;
};

} // namespace zv
