#pragma once

#include "model/login_record.h"
#include "ui/kit/base_page.h"

#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace zv {

class LoginRecordItemWidget;

/// "Device Management": the devices on which the account is signed in, as
/// the server lists them, loaded afresh at every opening. The device in use
/// is marked "Current"; any other record can be deleted, which ends the
/// account's sign-in there. A failed load keeps the spinner.
class LoginRecordManagePage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginRecordManagePage)

public:
    explicit LoginRecordManagePage(Key key, QWidget* parent = nullptr);

    /// A dialog on tablet and desktop windows, a pushed page on phones.
    static void start(QWidget* context);

    /// None while loading and after a failed load.
    const std::optional<QList<LoginRecord>>& records() const { return m_records; }
    QList<LoginRecordItemWidget*> rows() const { return m_rows; }
    QAbstractScrollArea* primaryScrollArea() const override;

    /// Shows the records of a successful load (a reply without a list shows none).
    void showRecords(const QList<LoginRecord>& records);
    /// The explanation sheet of the "About" action.
    void showTips();
    /// Asks, then deletes the record at `index`.
    void askDelete(int index);

protected:
    void initState() override;

private:
    QCoro::Task<void> load();
    QCoro::Task<void> doDelete(LoginRecord record);
    void rebuild();

    std::optional<QList<LoginRecord>> m_records;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_body = nullptr;
    QList<LoginRecordItemWidget*> m_rows;
};

} // namespace zv
