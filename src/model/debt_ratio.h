#pragma once

namespace zv {

/// How heavy a debt ratio (liabilities over assets) is; the balance-sheet
/// entry colours its bar by it.
class DebtRatio final
{
public:
    enum class Level
    {
        Low,     // below 0.3
        Normal,  // below 0.5
        Alert,   // below 0.7
        High,    // below 1: the debts nearly eat the assets
        Danger,  // 1 and above: more debt than assets
    };

    DebtRatio() = delete;

    static Level getLevel(double ratio);
};

} // namespace zv
