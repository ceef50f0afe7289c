#pragma once

#include "ui/kit/option/tap_surface.h"

class QLabel;

namespace zv {

/// The region field of the account forms: "Location", the active region's
/// name and a chevron on a rounded row. A tap opens the region dialog
/// (mainland, overseas, cancel); a choice switches the region, even to the
/// one already active, and every region field shows the new name.
class LocationWidget final : public TapSurface
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LocationWidget)

public:
    explicit LocationWidget(QWidget* parent = nullptr);

    QLabel* valueLabel() const { return m_value; }
    /// Opens the region dialog.
    void openDialog();

    /// Switches a device whose system is not set for the Chinese mainland
    /// to the overseas region once, never back; the sign-in page runs it
    /// after its first frame.
    static void guessRegion();

private:
    void updateTexts();

    QLabel* m_title = nullptr;
    QLabel* m_value = nullptr;
};

} // namespace zv
