#pragma once

#include "ui/bill/submit/amount_switch_chip.h"

namespace zv {

/// The editor's image chip: "Images", or "Images(2)" while the editor holds
/// images. While the image panel is open it is drawn in the accent colour
/// with a done mark at its end; the chip and the mark both switch the panel
/// (through the click callback).
class BillImageChip final : public AmountSwitchChip
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillImageChip)

public:
    BillImageChip(BillEditorState& entry, std::function<int()> imageCount, const QMargins& margin,
                  std::function<void()> onClick, QWidget* parent = nullptr);

    /// "Images" for none, else "Images(n)".
    static QString labelForCount(int count);
    /// Reads the number of images again.
    void refreshCount() { rebuild(); }

protected:
    bool visibleFor(int) const override { return true; }
    bool readCheck() const override;
    QString readValue() const override { return QString(); }
    void onTap() override { runClickCallback(); }
    QString labelText(bool on) const override;
    QColor highlight() const override;
    QString spokenText() const override;

private:
    std::function<int()> m_imageCount;
};

} // namespace zv
