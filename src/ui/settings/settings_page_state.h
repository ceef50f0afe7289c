#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace zv {

/// What the settings list changes and shows: the user's feature switches,
/// the local preferences, the amount colours, the theme and the language.
///
/// Synced switches are stored on the device first ("confu_" + key, 1 or 0)
/// and, while a user is signed in, copied to the server with
/// `user/updateconfig` without waiting: a failed copy keeps the local value.
/// Switches that need an account show "Please log in first" and change
/// nothing while nobody is signed in. Every change ends with `changed`, on
/// which the list builds its rows again.
///
/// The page copies (bill time, image, mark, coupon, quick open, expanded
/// subcategories) keep their first values until `load` reads the stored
/// ones; `loaded` tells the list that it may show its rows.
class SettingsPageState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsPageState)

public:
    /// The page reads the stored values this long after it was made.
    static constexpr int kLoadDelayMs = 250;

    explicit SettingsPageState(QObject* parent = nullptr);

    /// Reads the stored values once and marks the state loaded.
    void load();
    bool loaded() const { return m_loaded; }
    static bool isSignedIn();

    // The values the rows show.
    bool billTime() const { return m_billTime; }
    bool billImage() const { return m_billImage; }
    bool billFlag() const { return m_billFlag; }
    bool coupon() const { return m_coupon; }
    bool quickOpen() const { return m_quickOpen; }
    bool expandSubList() const { return m_expandSubList; }
    bool thousands() const { return m_thousands; }
    static bool assetOn();
    static bool baoxiaoOn();
    static bool gracePeriodOn();
    static bool balanceSheetOn();
    static bool multiCurrencyOn();
    static QString baseCurrency();
    static bool budgetEntryOn();
    static bool weeklyEntryOn();
    static bool redSpend();

    /// The common store step of every synced switch: the local value, the
    /// event (with the value) when one is named, then the server copy.
    void _onUpdateSwitch(const QString& key, const QString& event, bool value);

    void _toggleBillTime();
    void _toggleBillFlag();
    void _toggleBillImage();
    void _toggleCoupon();
    void _toggleBaoxiaoSwitch();
    void _toggleAssetRecordSwitch();
    void _toggleAssetSwitch();
    void _toggleGracePeriodSwitch();
    void _toggleMultiCurrency();
    void _toggleThousands();
    void _toggleQuickOpen();
    void _toggleExpandSubList();
    void _toggleBudgetEntry();
    void _toggleWeeklyStatEntry();

    /// Applies an amount-colour choice; choosing red spending while it is in
    /// force does nothing.
    void _onSwitchColor(bool redSpend);

    /// Stores a theme id ("white", "dblack"; empty follows the system) and
    /// restyles the application at once.
    void setTheme(const QString& themeId);
    /// "Dark", "Light" or "System" for the theme in use.
    static QString getThemeName();

    /// Stores a language code ("zh", "en") and switches the texts at once.
    void _setLanguage(const QString& code);

Q_SIGNALS:
    void changed();

private:
    static void sendServerCopy(const QString& key, int value);

    bool m_loaded = false;
    bool m_billTime = false;
    bool m_billImage = true;
    bool m_billFlag = true;
    bool m_coupon = true;
    bool m_quickOpen = false;
    bool m_expandSubList = true;
    bool m_thousands;
};

} // namespace zv
