/*
 * Shows a page that consists of an app bar over an empty area, with the title looked up from the
 * page's name. The name also becomes the object name, and the arguments are stored without
 * affecting what is built here.
 */
#include "ui/stubs/stub_page.h"

#include "i18n/s.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/stubs/named_pages.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zv {

StubPage::StubPage(Key key, const QString& name, const QVariantMap& args, QWidget* parent)
    : BasePage(key, parent), m_name(name), m_args(args)
{
    setObjectName(name);
    // A child widget does not paint its background by default, so what lies beneath would show
    // through.
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new ZVAppBar({.title = titleOf(name)}, this);
    layout->addWidget(m_bar);
    layout->addStretch(1);
}

QString StubPage::title() const
{
    // Reads the text back from the bar, so it is what the label holds now; empty if the bar has no
    // title label.
    return m_bar->titleLabel() ? m_bar->titleLabel()->text() : QString();
}

QString StubPage::titleOf(const QString& name)
{
    if (name == PageNames::kSearch)
        return S::search_title();
    if (name == PageNames::kBudgetManage)
        return S::budget_manage_title();
    if (name == PageNames::kSettings)
        return S::title_settings_about();
    if (name == PageNames::kLogin)
        return S::login();
    if (name == PageNames::kAccountInfo)
        return S::account_info_title();
    if (name == PageNames::kCardManage)
        return S::card_manage_title();
    if (name == PageNames::kRepeatTaskTab)
        return S::repeattask_installment_title();
    if (name == PageNames::kGuideHome)
        return S::feedback_title();
    if (name == PageNames::kBxManage)
        return S::baoxiao_title();
    if (name == PageNames::kBillStat)
        return S::stat_title();
    if (name == PageNames::kAssetList)
        return S::asset_title();
    // A name without an entry above is shown as it is.
    return name;
}

} // namespace zv
