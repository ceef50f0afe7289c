#pragma once

#include <QObject>

namespace zv {

/// Which total the trend chart card shows: 1 total assets (at first),
/// 2 net assets, 3 total debt.
class AssetTrendChartState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetTrendChartState)

public:
    static constexpr int kTotalAssets = 1;
    static constexpr int kNetAssets = 2;
    static constexpr int kTotalDebt = 3;

    explicit AssetTrendChartState(QObject* parent = nullptr) : QObject(parent) {}

    int mode() const { return m_mode; }
    void setMode(int mode)
    {
        if (mode == m_mode)
            return;
        m_mode = mode;
        Q_EMIT modeChanged(mode);
    }

Q_SIGNALS:
    void modeChanged(int mode);

private:
    int m_mode = kTotalAssets;
};

} // namespace zv
