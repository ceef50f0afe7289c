#pragma once

#include "model/currency.h"
#include "model/currency_convertor.h"
#include "ui/currency/currency_manage_contract.h"
#include "ui/kit/base_page.h"
#include "ui/kit/zv_refresh_app_bar_button.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>

namespace zv {

class BaseCurrencyWidget;
class CurrencyManagePresenterImpl;
class LazyWidgetList;
class SearchWidgetInList;
class ZVAppBar;
class ZVRefreshIndicator;

/// Every currency with its rate against the base currency: the base-currency
/// row, a search over the table, and a switch per currency that makes it a
/// common currency (offered when recording bills). The table's list shows
/// first; the server is asked once the rates are older than 30 minutes, when
/// the table is empty, and on every refresh the user asks for (pull, the
/// bar's button, F5).
class CurrencyManagePage final : public BasePage, public ICurrencyManageView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CurrencyManagePage)

public:
    explicit CurrencyManagePage(Key key, QWidget* parent = nullptr);
    ~CurrencyManagePage() override;

    /// A dialog sheet on a desktop-wide window, else a pushed page.
    static void show(QWidget* context);
    /// Registers the link router's opener ("open_currency").
    static void registerPages();

    CurrencyManagePresenterImpl* presenter() const { return m_presenter; }
    const QList<Currency>& shownList() const { return m_shown; }
    const QList<Currency>& fullList() const { return m_full; }
    const CurrencyConvertor::PriceMap& priceMap() const { return m_prices; }
    bool isFirstLoad() const { return m_firstLoad; }
    LazyWidgetList* list() const { return m_list; }
    SearchWidgetInList* searchField() const { return m_search; }
    ZVRefreshAppBarButton* refreshButton() const { return m_refresh; }
    ZVRefreshIndicator* refreshIndicator() const { return m_indicator; }
    BaseCurrencyWidget* baseCurrencyWidget() const { return m_base; }

    /// The search field's report.
    void onSearchTextChanged(const QString& text);
    /// What a tap on the row (or switch) of the shown currency at `index` does.
    void toggleSelected(int index);
    /// The help site's page on multiple currencies.
    void openHelp();

    void onGetCurrencyList(const std::optional<QList<Currency>>& list, bool stopRefresh) override;
    void onSearch(const QList<Currency>& list) override;

    QAbstractScrollArea* primaryScrollArea() const override;

protected:
    void initState() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QCoro::Task<void> startRefresh();
    void rebuild();
    QWidget* buildRow(int index);

    CurrencyManagePresenterImpl* m_presenter = nullptr;
    QList<Currency> m_shown;
    QList<Currency> m_full;
    CurrencyConvertor::PriceMap m_prices;
    bool m_firstLoad = true;
    ZVAppBar* m_appBar = nullptr;
    QPointer<ZVRefreshAppBarButton> m_refresh;
    ZVRefreshIndicator* m_indicator = nullptr;
    BaseCurrencyWidget* m_base = nullptr;
    SearchWidgetInList* m_search = nullptr;
    LazyWidgetList* m_list = nullptr;
};

} // namespace zv
