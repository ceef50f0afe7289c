#pragma once

#include "model/asset.h"
#include "model/book.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <optional>

namespace zv {

class SubmitLoanView;

/// Saves a debt or loan through the server's `asset/submit` and writes the
/// answer to the local tables: the saved asset, the opening bill the server
/// made (with the chosen book's name) and the chosen account's balance moved
/// by that bill's effect on it (`BillBalanceRule`: borrowing adds, lending
/// takes away). Nothing is pushed: the bill is stored as the server sent it.
///
/// The view is a QObject (the form); an answer that arrives after it has
/// gone still writes the tables but is told to nobody.
class SubmitLoanPresenterImpl final
{
public:
    SubmitLoanPresenterImpl(QObject* viewObject, SubmitLoanView* view);

    /// Sends the asset with its `extra` map; on code 200 stores the reply as
    /// above, sends "bill.add" (when a bill came), "asset.detail_change_single"
    /// and "asset.submit". Answers, and tells the view, whether the code was 200.
    QCoro::Task<bool> submit(Book book, Asset asset, QJsonObject extra, std::optional<Asset> account);

private:
    QPointer<QObject> m_viewObject;
    SubmitLoanView* m_view = nullptr;
};

} // namespace zv
