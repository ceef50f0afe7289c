/*
 * Shows the installment amount as a tappable row, or shrinks to a hidden widget without height.
 * The constructor decides which, and from then on a null m_amount marks the empty form for both
 * isShown and paintEvent.
 */
#include "ui/asset/list/asset_installment_widget.h"

#include "core/format_money.h"
#include "i18n/s.h"
#include "ui/asset/asset_icon_widget.h"
#include "ui/goto/goto_pages.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/namedpages/named_pages.h"

#include <QHBoxLayout>
#include <QPainter>

namespace zv {

AssetInstallmentWidget::AssetInstallmentWidget(double installMoney, QWidget* parent) : TapSurface(parent)
{
    setObjectName(QStringLiteral("AssetInstallmentWidget"));
    // The negated test also treats NaN as nothing owed, along with zero and negative amounts.
    if (!(installMoney > 0)) {
        setFixedHeight(0);
        hide();
        return;
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    row->addWidget(new AssetIconWidget(QString(), QStringLiteral("assets/icons/ic_asset_installment.svg"), this));
    auto* title = new PlainLabel(S::installment_list_title(), this);
    QFont font = title->font();
    font.setPixelSize(16);
    title->setFont(font);
    row->addWidget(title, 1);
    m_amount = new PlainLabel(formatMoney(-installMoney), this);
    m_amount->setObjectName(QStringLiteral("installMoney"));
    row->addWidget(m_amount);
    setOnTap([this] {
        GotoPageArgs args;
        args.initialTab = 0; // the installment list
        // A false result means the page was not opened this way, so the named page is asked for
        // the same tab.
        if (!GotoPages::open(GotoPage::RepeatTaskTab, this, args))
            NamedPages::open(this, PageNames::kRepeatTaskTab, {{QStringLiteral("initialTab"), 0}});
    });
}

void AssetInstallmentWidget::paintEvent(QPaintEvent* event)
{
    // The base paints first so that the divider lies on top of its fill.
    TapSurface::paintEvent(event);
    if (!m_amount)
        return;
    QPainter p(this);
    paintDivider(p, rect(), false);
}

} // namespace zv
