#pragma once

#include <QWidget>

namespace zv {

/// The share bar of a month card, 5 high with corners of 2: the asset share
/// from the left in 0xFF3792FA, the rest in 0xFFFCAD52.
class BalanceSheetShareBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BalanceSheetShareBar)

public:
    static constexpr quint32 kAssetColor = 0xFF3792FA;
    static constexpr quint32 kLiabilityColor = 0xFFFCAD52;
    static constexpr int kHeight = 5;

    /// `share`: the asset share of the sheet, kept within 0..1.
    explicit BalanceSheetShareBar(double share, QWidget* parent = nullptr);

    double share() const { return m_share; }

    QSize sizeHint() const override { return {120, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_share = 0;
};

} // namespace zv
