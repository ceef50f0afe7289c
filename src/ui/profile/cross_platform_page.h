#pragma once

#include "ui/kit/base_page.h"
#include "ui/profile/cross_platform_item.h"

class QScrollArea;

namespace zv {

class CrossPlatformHeader;
class OptionItem;

/// Where else the product runs: two feature cards, the device list for a
/// signed-in user, and one row per platform that opens its address in the
/// browser or shows its instruction for 3 s. The sign-in state is read
/// when the page is built.
class CrossPlatformPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CrossPlatformPage)

public:
    static constexpr int kToastMs = 3000;

    explicit CrossPlatformPage(Key key, QWidget* parent = nullptr);

    const CrossPlatformPositions& positions() const { return m_positions; }
    /// The list's widget at a position (0 the header); null outside the list.
    QWidget* itemAt(int position) const;
    QAbstractScrollArea* primaryScrollArea() const override;

    /// A tap on a platform row; `context` carries the dialog shown when no browser opens the link.
    static void openPlatform(QWidget* context, const CrossPlatformItem& item);

private:
    CrossPlatformPositions m_positions;
    QScrollArea* m_scroll = nullptr;
    QList<QWidget*> m_items;
};

} // namespace zv
