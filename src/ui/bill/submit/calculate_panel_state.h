#pragma once

#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>

namespace zv {

/// The logic of the bill editor's amount keypad: a short arithmetic text
/// (one number, or two numbers joined by one "+" or "-") that every key
/// edits, evaluated after each accepted edit. Keys that would break the
/// text's limits are refused: the text stays, no callback runs and, for
/// the length and decimal-place limits, a toast says why. Each operand has
/// at most 8 digits before the decimal symbol and 2 after it.
///
/// The decimal symbol is the one of `ZVMoneyFormatter`; the operators are
/// always "+" and "-".
class CalculatePanelState final
{
public:
    /// `isMore` is true for the again key (save and enter another bill).
    using SaveCallback = std::function<void(bool isMore, double value)>;
    using ValueChangedCallback = std::function<void(double value, const QString& text)>;

    struct Params
    {
        SaveCallback onSave{};
        ValueChangedCallback onValueChanged{};
        /// Enables the again key; off while an existing bill is edited.
        bool showMore = true;
        /// The amount to start from; only a value above 0 is shown.
        double initValue = 0;
    };

    // Key indexes, row by row in a grid of four columns.
    static constexpr int kKeyCount = 16;
    static constexpr int kDelete = 3;
    static constexpr int kMinus = 7;
    static constexpr int kPlus = 11;
    static constexpr int kAgain = 12;
    static constexpr int kZero = 13;
    static constexpr int kDecimal = 14;
    static constexpr int kSave = 15;
    /// The shortest time between two accepted presses of the again key.
    static constexpr qint64 kAgainGuardMs = 300;

    /// The most digits before the decimal symbol and after it, in every operand.
    static constexpr int kMaxIntegerDigits = 8;
    static constexpr int kMaxDecimals = 2;
    /// The first amount beyond what the keypad can enter (10^8).
    static constexpr double kValueBound = 100000000.0;

    explicit CalculatePanelState(Params params);

    /// Whether an amount is one the keypad could have entered: finite, not
    /// negative and with at most `kMaxIntegerDigits` digits before the point.
    /// Amounts from elsewhere (sync, import, a stored bill) are saved only so.
    static bool withinLimits(double value);

    /// The amount a keypad text stands for: 0 for no or empty text and for a
    /// negative result; text that does not parse counts as 0.
    static double calculateValue(const std::optional<QString>& text);
    /// The start text of an amount: the shortest decimal text that reads back
    /// as the same value, whole numbers with one decimal ("100.0"), written
    /// with the device's decimal symbol; "0" for 0 or less.
    static QString initText(double initValue);
    /// The key spacing: 6 on a phone-sized window, 12 on a desktop window or
    /// in portrait, else (tablet in landscape) 8.
    static int getButtonMargin(const QSizeF& window);
    /// Width to height of one key for the window.
    static double getButtonRatio(const QSizeF& window);
    /// The digit of a digit key, -1 for other keys.
    static int digitOf(int index);
    /// Whether the key enters a digit.
    static bool isDigitKey(int index) { return digitOf(index) >= 0; }

    /// Handles one key, from a tap or the keyboard; false when refused.
    bool onCellCallback(int index);
    /// A long press on the delete key: the text becomes "0".
    void onLongPressDelete();

    const QString& inputText() const { return m_inputText; }
    /// Replaces the text without telling anyone (the editor switching the
    /// keypad between amount, fee and coupon).
    void setInputText(const QString& text) { m_inputText = text; }
    double inputValue() const { return calculateValue(m_inputText); }

    bool showMore() const { return m_params.showMore; }
    void setShowMore(bool on) { m_params.showMore = on; }
    std::optional<qint64> lastMoreTime() const { return m_lastMoreTime; }

private:
    bool onDigit(int digit);
    bool onDecimal();
    bool onDelete();
    bool onOperator(QChar op);
    bool onAgain();
    void onSave();
    void notifyChanged();

    Params m_params;
    QString m_inputText = QStringLiteral("0");
    std::optional<qint64> m_lastMoreTime;
};

} // namespace zv
