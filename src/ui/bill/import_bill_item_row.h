#pragma once

#include "model/import_bill.h"
#include "ui/kit/corner_radii.h"

#include <QWidget>
#include <optional>

class QLabel;

namespace zv {

/// The row of one bill of an import batch: type dot, the imported category
/// name (else the bill's title) over the flag, thumbnail, date and remark,
/// and the unsigned money over the account names.
class ImportBillItemRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImportBillItemRow)

public:
    ImportBillItemRow(const ImportBill& bill, std::optional<CornerRadii> shape = std::nullopt,
                      QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QLabel* flagLabel() const { return m_flag; }
    QLabel* detailLabel() const { return m_detail; }
    QLabel* moneyLabel() const { return m_money; }
    QLabel* descLabel() const { return m_desc; }
    int verticalPadding() const { return m_padV; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_type;
    std::optional<CornerRadii> m_shape;
    int m_padV;
    QLabel* m_title;
    QLabel* m_flag = nullptr;
    QLabel* m_detail;
    QLabel* m_money;
    QLabel* m_desc = nullptr;
};

ImportBillItemRow* buildImportBillItemRow(const ImportBill& bill, std::optional<CornerRadii> shape = std::nullopt,
                                          QWidget* parent = nullptr);

} // namespace zv
