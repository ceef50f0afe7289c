/*
 * Decides which settings rows exist at the moment and describes each one as an id plus a builder,
 * without making any widget yet. Plain rows come from one local helper, switch rows wrap that
 * helper, and the base currency row supplies its own builder. Which rows appear is settled when
 * the list is requested, while the values they display are read when a builder runs. A change to
 * sign-in, the asset switch or the multi-currency switch therefore needs a new request before rows
 * come or go.
 */
#include "ui/settings/settings_page_content.h"

#include "core/api_configs.h"
#include "core/device_utils.h"
#include "core/format_money.h"
#include "core/local_auth_kit.h"
#include "i18n/s.h"
#include "ui/currency/base_currency_widget.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/option/zv_list_tile.h"
#include "ui/kit/option/zv_switch_widget.h"
#include "ui/settings/settings_item_icons.h"
#include "ui/settings/settings_page_state.h"
#include "ui/settings/settings_row_parts.h"
#include "ui/theme/theme_helper.h"

// The rows of the settings list, apart from the page that lays them out.

namespace zv {

// Returns nine groups in display order, one per card. Signed out, the asset, currency and category
// groups are still returned but empty, so the caller must cope with a group that has no rows. The
// call also has a side effect: it starts loading the version while that is unknown.
QList<QList<SettingsPageContent::Row>> SettingsPageContent::rowsToShow()
{
    // Read once so that every group in this list agrees on whether there is an account.
    const bool signedIn = SettingsPageState::isSignedIn();
    // The switch rows capture this plain pointer and use it when built and when toggled, so the
    // state has to outlive them.
    SettingsPageState* state = m_state;
    // Tap actions hold this guarded pointer instead of the raw one, so an action that runs after
    // the list is destroyed does nothing.
    QPointer<SettingsPageContent> self(this);

    const auto tile = [this](const QString& id, const QString& title, const QString& subtitle,
                             std::function<QWidget*()> trailing, std::function<void()> onTap) {
        // Everything is captured by copy because the builder runs after this function and its
        // arguments are gone. The corners and the last flag arrive only at build time, since they
        // depend on which rows ended up in the card.
        return Row{id, [=](const CornerRadii& shape, bool last) -> QWidget* {
                       ZVListTile::Options options;
                       options.icon = SettingsItemIcons::build(id);
                       options.title = title;
                       options.subtitle = subtitle;
                       // Called on each build, so a rebuilt row gets a new trailing widget showing
                       // the value of that moment.
                       options.trailing = trailing();
                       options.shape = shape;
                       options.onTap = onTap;
                       auto* row = new ZVListTile(std::move(options));
                       row->setObjectName(id);
                       row->setAccessibleName(title);
                       // The line separates neighbours: in a card of three rows the first two get
                       // it and the third does not.
                       if (!last)
                           row->setBottomLine(ThemeHelper::currentTheme().dividerThickness);
                       new SettingsRowKeys(row);
                       return row;
                   }};
    };
    const auto chevron = [] { return static_cast<QWidget*>(buildArrowIndicator()); };
    // Makes a tile whose trailing widget is a switch, then wraps its builder to add the spoken
    // state. The same toggle serves the switch and a tap on the row, so both take one path. The
    // optional last argument replaces the title in the accessible name only.
    const auto switchRow = [&tile](const QString& id, const QString& title, const QString& subtitle,
                                   std::function<bool()> value, std::function<void()> toggle,
                                   const QString& spokenTitle = QString()) {
        Row row = tile(
            id, title, subtitle,
            [value, toggle] {
                // The value reported by the switch is dropped, because toggle takes no argument
                // and is the same action the row tap runs.
                auto* sw = new ZVSwitchWidget(value(), [toggle](bool) { toggle(); });
                sw->setObjectName(QStringLiteral("switch"));
                // The row speaks for the switch and takes the keys.
                sw->setFocusPolicy(Qt::NoFocus);
                sw->setAccessibleName(QString());
                return static_cast<QWidget*>(sw);
            },
            toggle);
        // Copied out before row.build is replaced, as the new builder still has to call the old
        // one.
        const auto build = row.build;
        row.build = [build, value, title, spokenTitle](const CornerRadii& shape, bool last) {
            QWidget* w = build(shape, last);
            // Overrides the plain title set by the tile with three parts joined by spaces: the
            // title, on or off, and the toggle hint. The state is read as the row is built.
            w->setAccessibleName((spokenTitle.isEmpty() ? title : spokenTitle) + QLatin1Char(' ') +
                                 (value() ? S::a11y_switch_on() : S::a11y_switch_off()) + QLatin1Char(' ') +
                                 S::a11_double_click_to_toggle());
            return w;
        };
        return row;
    };

    QList<QList<Row>> groups;

    groups.append({tile(
        QStringLiteral("setting_theme"), S::title_theme(), QString(),
        [] { return settingsValueTrailing(SettingsPageState::getThemeName(), buildArrowIndicator()); },
        [self] {
            if (self)
                self->showThemeOption();
        })});

    QList<Row> assets;
    if (signedIn) {
        assets.append(switchRow(QStringLiteral("setting_asset"), S::asset_title(), S::asset_switch_hint(),
                                &SettingsPageState::assetOn, [state] { state->_toggleAssetSwitch(); }));
        // The two dependent rows exist only while the asset switch is on, so a signed-in card has
        // either one row or three.
        if (SettingsPageState::assetOn()) {
            assets.append(switchRow(QStringLiteral("setting_grace_period"), S::grace_period(),
                                    S::grace_period_switch_hint(), &SettingsPageState::gracePeriodOn,
                                    [state] { state->_toggleGracePeriodSwitch(); }));
            // The asset title at the end is what gets spoken for this row in place of the longer
            // title on screen.
            assets.append(switchRow(
                QStringLiteral("setting_balance"), S::balance_sheet() + QStringLiteral(" & ") + S::asset_line(),
                QString(), &SettingsPageState::balanceSheetOn, [state] { state->_toggleAssetRecordSwitch(); },
                S::asset_title()));
        }
    }
    // Appended even when empty, which keeps the position of each group the same with or without an
    // account.
    groups.append(assets);

    QList<Row> currency;
    if (signedIn) {
        currency.append(switchRow(QStringLiteral("setting_currency"), S::multiple_currency_title(),
                                  S::currency_switch_hint(), &SettingsPageState::multiCurrencyOn,
                                  [state] { state->_toggleMultiCurrency(); }));
        // The second row of this card depends on the switch above it: a tile leading to currency
        // management when on, the base currency widget when off. A signed-in card thus has two
        // rows either way.
        if (SettingsPageState::multiCurrencyOn()) {
            currency.append(tile(
                QStringLiteral("setting_currency_manage"), S::currency_manage_title(), QString(),
                [] {
                    return settingsValueTrailing(SettingsPageState::baseCurrency(), buildArrowIndicator());
                },
                [self] {
                    if (self)
                        self->openCurrency();
                }));
        } else {
            // Built without the tile helper, so it has no bottom line or key handling from there.
            // The last flag can be ignored because this row always closes its card. It borrows the
            // icon of the management row but keeps its own id as object name.
            currency.append(Row{
                QStringLiteral("base_currency"), [](const CornerRadii& shape, bool) -> QWidget* {
                    auto* w = new BaseCurrencyWidget(
                        false, SettingsItemIcons::build(QStringLiteral("setting_currency_manage")), shape);
                    w->setObjectName(QStringLiteral("base_currency"));
                    return w;
                }});
        }
    }
    groups.append(currency);

    QList<Row> features;
    // Only this row of the card needs an account: signed in there are five rows, signed out four,
    // and the coupon row then comes first and takes the top position.
    if (signedIn)
        features.append(switchRow(QStringLiteral("setting_baoxiao"), S::baoxiao(), S::baoxiao_switch_hint(),
                                  &SettingsPageState::baoxiaoOn, [state] { state->_toggleBaoxiaoSwitch(); }));
    // The getters from here to the end of the card belong to the state object, hence the lambdas;
    // static getters such as baoxiaoOn are passed directly.
    features.append(switchRow(
        QStringLiteral("setting_coupon"), S::coupon(), S::coupon_hint_settings(),
        [state] { return state->coupon(); }, [state] { state->_toggleCoupon(); }));
    features.append(switchRow(
        QStringLiteral("setting_billimg"), S::bill_image_title(), S::bill_image_hint(),
        [state] { return state->billImage(); }, [state] { state->_toggleBillImage(); }));
    features.append(switchRow(
        QStringLiteral("setting_billflag"), S::bill_flag_title(), S::bill_flag_hint(),
        [state] { return state->billFlag(); }, [state] { state->_toggleBillFlag(); }));
    features.append(switchRow(
        QStringLiteral("setting_billtime"), S::bill_time(), S::bill_time_switch_hint(),
        [state] { return state->billTime(); }, [state] { state->_toggleBillTime(); }));
    groups.append(features);

    QList<Row> categories;
    if (signedIn)
        categories.append(
            tile(QStringLiteral("setting_category"), S::category_manage(), QString(), chevron, [self] {
                if (self)
                    self->openCategories();
            }));
    groups.append(categories);

    QList<Row> data;
    data.append(tile(QStringLiteral("setting_import"), S::import_title(), QString(), chevron, [self] {
        if (self)
            self->openImport();
    }));
    data.append(tile(QStringLiteral("setting_export"), S::export_title(), QString(), chevron, [self] {
        if (self)
            self->openExport();
    }));
    // Signed out, the export row becomes the last of the card and so loses its bottom line.
    if (signedIn)
        data.append(
            tile(QStringLiteral("setting_clear_data"), S::book_clear_title(), QString(), chevron, [self] {
                if (self)
                    self->openClearBook();
            }));
    groups.append(data);

    QList<Row> preferences;
    preferences.append(switchRow(
        QStringLiteral("setting_quick"), S::quick_open_title(), S::quick_open_hint(),
        [state] { return state->quickOpen(); }, [state] { state->_toggleQuickOpen(); }));
    // Grouping is forced on for the sample amount in the hint, so the example looks the same
    // whether the user's own switch is on or off.
    MoneyFormatOptions grouped;
    grouped.withThousands = true;
    preferences.append(switchRow(
        QStringLiteral("setting_decimal_group"), S::thousands_switch(),
        S::thousands_switch_hint() + QLatin1Char(' ') + formatMoney(123456.78, grouped),
        [state] { return state->thousands(); }, [state] { state->_toggleThousands(); }));
    if (signedIn)
        preferences.append(switchRow(
            QStringLiteral("setting_expand_sub"), S::settings_expand_sub_list(),
            S::settings_expand_sub_list_hint(), [state] { return state->expandSubList(); },
            [state] { state->_toggleExpandSubList(); }));
    preferences.append(switchRow(QStringLiteral("setting_budget"), S::main_budget_entry(), QString(),
                                 &SettingsPageState::budgetEntryOn,
                                 [state] { state->_toggleBudgetEntry(); }));
    preferences.append(switchRow(QStringLiteral("setting_weekly"), S::weekly_stat_title_setting(), QString(),
                                 &SettingsPageState::weeklyEntryOn,
                                 [state] { state->_toggleWeeklyStatEntry(); }));
    // The lock icons are chosen from the security type at build time, so a changed lock shows
    // after the next rebuild.
    preferences.append(tile(
        QStringLiteral("setting_security"), S::security_protect_title(), QString(),
        [] { return settingsLockIcons(LocalAuthKit::securityType()); },
        [self] {
            if (self)
                self->showSecurityProtectSheet();
        }));
    // The value names the current colour scheme, and no arrow is passed along with it, unlike the
    // theme row.
    preferences.append(tile(
        QStringLiteral("setting_money_color"), S::money_color_title(), QString(),
        [] {
            return settingsValueTrailing(SettingsPageState::redSpend() ? S::money_color_red_spend()
                                                                       : S::money_color_green_spend(),
                                         nullptr);
        },
        [self] {
            if (self)
                self->switchMoneyColor();
        }));
    groups.append(preferences);

    QList<Row> about;
    about.append(tile(QStringLiteral("setting_guide"), S::app_user_guide(), QString(), chevron, [self] {
        if (self)
            self->openUserGuide();
    }));
    // The history row needs the version text, so it is left out until that is known and can appear
    // only in a later list. Until then each call lands in the else branch, so loadVersion must
    // tolerate being called repeatedly.
    if (m_version) {
        // Copied so the builder does not depend on the member when it runs later.
        const QString version = *m_version;
        about.append(tile(
            QStringLiteral("setting_changelog"), S::app_version_history(), QString(),
            [version] { return settingsValueTrailing(version, buildArrowIndicator()); },
            [self] {
                if (self)
                    self->openVersionHistory();
            }));
    } else {
        loadVersion();
    }
    const QString beian = ApiConfigs::getAppBeiAn();
    // Both conditions must hold, so an empty text never yields a blank row. The row is for reading
    // only: its tap action is empty.
    if (DeviceUtils::isChineseMain() && !beian.isEmpty())
        about.append(tile(QStringLiteral("setting_beian"), S::settings_beian_title(), QString(),
                          [beian] { return settingsValueTrailing(beian, nullptr); }, {}));
    groups.append(about);

    QList<Row> labs;
    labs.append(tile(QStringLiteral("setting_labs"), S::labs_title(), QString(), chevron, [self] {
        if (self)
            self->openLabs();
    }));
    labs.append(tile(QStringLiteral("setting_i18n"), S::settings_i18n(), QString(), chevron, [self] {
        if (self)
            self->gotoLanguageSettings();
    }));
    groups.append(labs);
    return groups;
}

} // namespace zv
