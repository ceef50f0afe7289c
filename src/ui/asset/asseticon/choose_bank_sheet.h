#pragma once

#include "model/bank.h"
#include "ui/asset/asseticon/bank_search.h"
#include "ui/kit/sheet/abs_list_sheet_state.h"

#include <functional>

namespace zv {

class SearchBankInputWidget;

/// The bank or coin-icon chooser of the asset type chooser: the catalogue
/// entries of one list type (the empty text for banks, "coin" for coin
/// icons) under "Choose Icon" and a search field. The local table first,
/// then `asset/banklist` when the table is empty or the 12-hour stamp
/// "time_last_refresh_banks6" has run out; the server's catalogue replaces
/// the whole table, entries of every list type. The search looks through
/// every entry of the table and shows an answer only while the field still
/// holds its text. An entry without a name is the feedback row, which opens
/// the deployment's bank feedback page in the browser. A pick goes to the
/// callback; the caller closes the sheet.
class ChooseBankSheetWidget final : public AbsListSheetState<Bank>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChooseBankSheetWidget)

public:
    using OnSelected = std::function<void(const Bank& bank)>;

    static constexpr qint64 kRefreshIntervalMs = 12LL * 3600 * 1000;
    static inline const QString kCoinList = QStringLiteral("coin");

    /// `title` is kept for callers; the header always reads "Choose Icon".
    ChooseBankSheetWidget(Key key, OnSelected onSelected, const QString& title = QString(),
                          const QString& listType = QString());
    ~ChooseBankSheetWidget() override;

    const QString& listType() const { return m_listType; }
    SearchBankInputWidget* searchField() const { return m_input; }
    const BankSearch& bankSearch() const { return m_search; }

    /// The rows of a list: from the table every bank as it is (the table was
    /// read for the sheet's list type), from the server only the banks of
    /// the sheet's list type, in catalogue order. They become the full list.
    QList<Bank> convertList(const QList<Bank>& banks, bool fromServer);
    /// The search field's callback.
    void search(const QString& text);
    /// Taps a row as the user would.
    void tapBank(const Bank& bank);
    /// The feedback row's action.
    void openFeedback();

protected:
    void initState() override;
    QCoro::Task<std::optional<Items>> loadFromDB() override;
    QCoro::Task<bool> needRefresh(std::optional<Items> local) override;
    QCoro::Task<std::optional<Items>> loadFromAPI() override;
    QWidget* buildItem(const Bank& bank, int index) override;
    QWidget* buildTitle(const QString& title, const std::optional<QString>& subTitle) override;
    /// Shows what the search shows: a load only changes the rows while no
    /// search text is in the field.
    void onGetData(const std::optional<Items>& list) override;

private:
    QWidget* buildSearchFeedback();

    OnSelected m_onSelected;
    QString m_listType;
    SearchBankInputWidget* m_input = nullptr;
    BankSearch m_search;
};

} // namespace zv
