#include "ui/namedpages/unavailable_page.h"

#include "i18n/s.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/namedpages/named_pages.h"

#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

namespace zv {

UnavailablePage::UnavailablePage(Key key, const QString& name, const QVariantMap& args, QWidget* parent)
    : BasePage(key, parent), m_name(name), m_args(args)
{
    setObjectName(name);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new ZVAppBar({.title = titleOf(name)}, this);
    layout->addWidget(m_bar);
    layout->addStretch(1);
}

QString UnavailablePage::title() const
{
    return m_bar->titleLabel() ? m_bar->titleLabel()->text() : QString();
}

QString UnavailablePage::titleOf(const QString& name)
{
    using Text = QString (*)();
    static const QHash<QString, Text> titles{
        {PageNames::kSearch, &S::search_title},
        {PageNames::kBudgetManage, &S::budget_manage_title},
        {PageNames::kSettings, &S::title_settings_about},
        {PageNames::kLogin, &S::login},
        {PageNames::kAccountInfo, &S::account_info_title},
        {PageNames::kCardManage, &S::card_manage_title},
        {PageNames::kRepeatTaskTab, &S::repeattask_installment_title},
        {PageNames::kGuideHome, &S::feedback_title},
        {PageNames::kBxManage, &S::baoxiao_title},
        {PageNames::kBillStat, &S::stat_title},
        {PageNames::kAssetList, &S::asset_title},
        {PageNames::kSingleStat, &S::category_option_stat},
        {PageNames::kCategorySubmit, &S::category_option_add_sub},
    };
    const Text text = titles.value(name);
    return text ? text() : name;
}

} // namespace zv
