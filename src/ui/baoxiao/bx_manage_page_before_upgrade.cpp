/*
 * Builds a fixed title bar over a scroll area that holds the upgrade card. The page has no logic
 * of its own: `onUpgraded` moves straight into the card, which alone decides when to call it.
 */
#include "ui/baoxiao/bx_manage_page_before_upgrade.h"

#include "i18n/s.h"
#include "ui/baoxiao/baoxiao_upgrade_widget.h"
#include "ui/kit/zv_app_bar.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace zv {

BxManagePageBeforeUpgrade::BxManagePageBeforeUpgrade(std::function<void(bool)> onUpgraded, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("BxManagePageBeforeUpgrade"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ZVAppBar({.title = S::baoxiao_title(), .centerTitle = true}, this));
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* body = new QWidget(scroll);
    auto* box = new QVBoxLayout(body);
    box->setContentsMargins(16, 16, 16, 16);
    m_card = new BaoxiaoUpgradeWidget(std::move(onUpgraded), body);
    box->addWidget(m_card);
    // The stretch takes the spare height, so a tall window leaves the card at the top.
    box->addStretch(1);
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);
}

} // namespace zv
