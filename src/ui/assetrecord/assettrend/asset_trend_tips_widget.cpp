/*
 * Builds the hint card about debts and loans without an end date and leads the user from it to the
 * acknowledgement. The constructor decides once, from show, between an empty widget of zero height
 * and the full card, so a later change of the hint needs a new widget. Taps on the card and on its
 * close button both end in showTips, whose sheet calls the stored callback after confirmation.
 */
#include "ui/assetrecord/assettrend/asset_trend_tips_widget.h"

#include "core/server_host_config.h"
#include "i18n/s.h"
#include "ui/kit/display/network_image_wrapper.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/tips/index_tips_list_sheet.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv {

AssetTrendTipsWidget::AssetTrendTipsWidget(bool show, std::function<void()> onAcknowledge, QWidget* parent)
    : QWidget(parent), m_onAcknowledge(std::move(onAcknowledge))
{
    setObjectName(QStringLiteral("AssetTrendTipsWidget"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (!show) {
        // With no height and no top margin the hidden hint leaves no gap of its own; m_card stays
        // null, so isShown() gives false.
        setFixedHeight(0);
        return;
    }
    outer->setContentsMargins(0, 12, 0, 0);
    const ThemeData& theme = ThemeHelper::currentTheme();
    m_card = new TapSurface(this);
    m_card->setObjectName(QStringLiteral("trendTipsCard"));
    m_card->setFill(theme.cardColor);
    m_card->setCorners(CornerRadii::all(12));
    m_card->setOnTap([this] { showTips(); });
    outer->addWidget(m_card);

    auto* row = new QHBoxLayout(m_card);
    row->setContentsMargins(16, 12, 8, 12);
    row->setSpacing(12);
    row->addWidget(new NetworkImageWrapper(
                       ServerHostConfig::getResUrl(QStringLiteral("app/ic_alert_round.svg")), 24, 24, m_card),
                   0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new PlainLabel(S::asset_record_tips_debtloan_no_finish_date(), m_card);
    title->setWordWrap(true);
    applyTextStyle(title, TextStyle{theme.bodyLarge.color, theme.bodyLarge.size, QFont::Bold});
    texts->addWidget(title);
    auto* hint = new PlainLabel(S::asset_record_tips_debtloan_no_finish_date_hint(), m_card);
    hint->setWordWrap(true);
    applyTextStyle(hint, theme.bodySmall);
    texts->addWidget(hint);
    row->addLayout(texts, 1);
    auto* close = new QToolButton(m_card);
    close->setObjectName(QStringLiteral("trendTipsClose"));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setToolTip(S::common_close());
    close->setIconSize(QSize(16, 16));
    // The icon carries the hint colour of the theme it was made in, so the watcher runs this again
    // after a theme change.
    const auto paintClose = [close] {
        close->setIcon(KitIcon::icon(KitIcon::Kind::Close, ThemeHelper::currentTheme().hintColor, 16));
    };
    paintClose();
    new ThemeChangeWatcher(close, paintClose);
    close->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    // The close button does not dismiss the card: the tips come first, and only their confirmation
    // reports back.
    connect(close, &QToolButton::clicked, this, [this] { showTips(); });
    m_close = close;
    row->addWidget(close, 0, Qt::AlignTop);
}

void AssetTrendTipsWidget::showTips()
{
    QPointer<AssetTrendTipsWidget> self(this);
    // The sheet's handlers hold their own copy of the callback, so they do not depend on this
    // widget still existing when the user confirms.
    const std::function<void()> acknowledge = m_onAcknowledge;
    openSheet(this, [acknowledge](QWidget*) -> QWidget* {
        BaseTipsListSheet::Params params;
        params.title = S::common_tips();
        params.confirmText = S::common_i_see();
        params.onConfirm = [acknowledge](QWidget* sheet) {
            closeSheet(sheet);
            // Calling an empty std::function would throw, so without a callback the confirmation
            // just closes the sheet.
            if (acknowledge)
                acknowledge();
        };
        return new IndexTipsListSheet(params, {S::asset_record_tips_debtloan_no_finish_date_tips1(),
                                               S::asset_record_tips_debtloan_no_finish_date_tips2()});
    });
}

} // namespace zv
