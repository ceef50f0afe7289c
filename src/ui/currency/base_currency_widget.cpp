/*
 * Builds a row with the current base currency and a guide link under it, each opening a sheet. A
 * currency picked in the first sheet goes to BaseCurrencyChanger; this widget does not write the
 * code into its label at that point. The label follows the signal of HomeState instead, so a
 * change that is cancelled or refused leaves the shown code as it was.
 */
#include "ui/currency/base_currency_widget.h"

#include "i18n/s.h"
#include "model/home/home_state.h"
#include "ui/currency/base_currency_changer.h"
#include "ui/currency/choose_currency_list_sheet.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/zv_list_tile.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/tips/index_tips_list_sheet.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace zv {

namespace {

// Used by the constructor and again by the theme watcher, so that a theme change alters the colour
// and nothing else.
TextStyle baseCurrencyCodeStyle(const ThemeData& theme)
{
    TextStyle style = buildMoneyBoldText(15);
    style.color = theme.textButtonText;
    return style;
}

} // namespace

BaseCurrencyWidget::BaseCurrencyWidget(bool pageForm, QWidget* icon, std::optional<CornerRadii> shape,
                                       QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("BaseCurrencyWidget"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* trailing = new QWidget;
    auto* trailingRow = new QHBoxLayout(trailing);
    trailingRow->setContentsMargins(0, 0, 0, 0);
    trailingRow->setSpacing(4);
    m_code = new PlainLabel(HomeState::instance().baseCurrency(), trailing);
    m_code->setObjectName(QStringLiteral("baseCurrencyCode"));
    applyTextStyle(m_code, baseCurrencyCodeStyle(theme));
    trailingRow->addWidget(m_code);
    // Without a colour of its own the arrow paints in the theme's hint colour.
    trailingRow->addWidget(new ArrowIndicatorRightWidget(14, std::nullopt, true, trailing));

    ZVListTile::Options options;
    options.icon = pageForm ? nullptr : icon;
    // The page form needs a label of its own to carry the bold font; the settings form hands the
    // tile plain text.
    if (pageForm) {
        auto* title = new PlainLabel(S::currency_base());
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        options.titleWidget = title;
    } else {
        options.title = S::currency_base();
    }
    options.subtitle = S::currency_base_hint();
    options.trailing = trailing;
    options.shape = shape.value_or(buildOptionBg());
    // No colour given: the tile fills with the card colour of the theme now.
    QPointer<BaseCurrencyWidget> self(this);
    // The tile keeps this callback, so it holds a guarded pointer: a tap that arrives after the
    // row is gone does nothing.
    options.onTap = [self] {
        if (self)
            self->openChooser();
    };
    m_tile = new ZVListTile(options, this);
    m_tile->setObjectName(QStringLiteral("baseCurrencyTile"));
    column->addWidget(m_tile);

    m_guide = new TapSurface(this);
    m_guide->setObjectName(QStringLiteral("baseCurrencyGuide"));
    m_guide->setFill(Qt::transparent);
    auto* guideRow = new QHBoxLayout(m_guide);
    guideRow->setContentsMargins(12, 2, 12, 2);
    auto* guide = new PlainLabel(S::currency_base_guide(), m_guide);
    applyTextStyle(guide, buildHintTextStyle(theme.textButtonText));
    guideRow->addWidget(guide);
    guideRow->addStretch(1);
    m_guide->setOnTap([self] {
        if (self)
            self->openGuide();
    });
    column->addWidget(m_guide);

    // With this widget as the context, Qt drops the connection when the widget is destroyed, so
    // m_code is not written after that.
    connect(&HomeState::instance(), &HomeState::baseCurrencyChanged, this,
            [this](const QString& code) { m_code->setText(code); });
    // The code and the guide were given the colours of the theme they were
    // made in.
    new ThemeChangeWatcher(this, [this, guide] {
        // The theme is fetched again here, since the constructor's reference was taken before the
        // change.
        const ThemeData& now = ThemeHelper::currentTheme();
        applyTextStyle(m_code, baseCurrencyCodeStyle(now));
        applyTextStyle(guide, buildHintTextStyle(now.textButtonText));
    });
}

void BaseCurrencyWidget::openChooser()
{
    // The sheet and this row can go away independently of each other, so each is held by its own
    // guarded pointer and checked on its own.
    QPointer<BaseCurrencyWidget> self(this);
    openSheet(this, [self](QWidget* sheet) -> QWidget* {
        QPointer<QWidget> holder(sheet);
        return BasePage::create<ChooseCurrencyListSheet>(S::currency_base_choose(),
                                                         [self, holder](const Currency& currency) {
                                                             if (holder)
                                                                 closeSheet(holder);
                                                             // The confirmation opens from this row and not from
                                                             // the sheet, which has just been told to close.
                                                             if (self)
                                                                 BaseCurrencyChanger::choose(self, currency.symbol);
                                                         });
    });
}

// The confirm callback is handed the sheet to close, so it captures nothing and does not depend on
// this widget still being there.
void BaseCurrencyWidget::openGuide()
{
    openSheet(this, [](QWidget*) -> QWidget* {
        BaseTipsListSheet::Params params;
        params.title = S::currency_base();
        params.confirmText = S::common_i_see();
        params.onConfirm = [](QWidget* sheet) { closeSheet(sheet); };
        return new IndexTipsListSheet(params, {S::currency_base_guide_message1(), S::currency_base_guide_message2(),
                                               S::currency_base_guide_message3()});
    });
}

} // namespace zv
