#pragma once

#include <QWidget>
#include <functional>

namespace zv {

class TapSurface;

/// The hint card of the asset trend about finished debts and loans without
/// an end date (they stay in every later sheet). Empty when there is nothing
/// to hint. A tap on the card or its close button opens the tips sheet,
/// whose "Got it" reports the acknowledgement through `onAcknowledge`.
class AssetTrendTipsWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetTrendTipsWidget)

public:
    AssetTrendTipsWidget(bool show, std::function<void()> onAcknowledge, QWidget* parent = nullptr);

    bool isShown() const { return m_card != nullptr; }
    TapSurface* card() const { return m_card; }
    QWidget* closeButton() const { return m_close; }

    /// The tips sheet.
    void showTips();

private:
    std::function<void()> m_onAcknowledge;
    TapSurface* m_card = nullptr;
    QWidget* m_close = nullptr;
};

} // namespace zv
