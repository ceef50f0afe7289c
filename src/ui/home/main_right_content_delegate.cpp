#include "ui/home/main_right_content_delegate.h"

#include "model/home/home_state.h"
#include "ui/home/leftside/nav_keys.h"
#include "ui/home/main_right_side.h"
#include "ui/kit/leave_guard.h"
#include "ui/namedpages/named_pages.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

MainRightContentDelegate::MainRightContentDelegate(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainRightContentDelegate"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    HomeState& state = HomeState::instance();
    connect(&state, &HomeState::navKeyChanged, this, &MainRightContentDelegate::showKey);
    showKey(state.navKey());
}

QString MainRightContentDelegate::pageNameOf(const QString& key, QVariantMap* args)
{
    const auto with = [args](const QString& name, const QVariantMap& values) {
        if (args)
            *args = values;
        return name;
    };
    if (key == NavKeys::kStats)
        return with(PageNames::kBillStat, {});
    if (key == NavKeys::kAssets)
        return with(PageNames::kAssetList, {});
    if (key == NavKeys::kBaoxiao)
        return with(PageNames::kBxManage, {{QStringLiteral("type"), 0}});
    if (key == NavKeys::kBudgets)
        return with(PageNames::kBudgetManage, {});
    if (key == NavKeys::kSearch)
        return with(PageNames::kSearch, {});
    if (key == NavKeys::kCards)
        return with(PageNames::kCardManage, {});
    if (key == NavKeys::kInstallRepeat)
        return with(PageNames::kRepeatTaskTab, {{QStringLiteral("initialTab"), 0}});
    if (key == NavKeys::kSettings)
        return with(PageNames::kSettings, {});
    return with(QString(), {});
}

void MainRightContentDelegate::showKey(const QString& key)
{
    if (m_pane && key == m_key)
        return;
    if (m_pane && key != m_leaving) {
        QPointer<MainRightContentDelegate> self(this);
        const bool now = LeaveGuard::mayLeave(m_pane, [self, key] {
            if (!self)
                return;
            self->m_leaving = key;
            self->showKey(key);
            self->m_leaving.clear();
            HomeState::instance().setNavKey(key);
        });
        if (!now) {
            // The pane stays until the user agrees to leave it; the
            // navigation shows it chosen again once every listener has
            // heard of this change.
            QTimer::singleShot(0, this, [self] {
                if (self)
                    HomeState::instance().setNavKey(self->m_key);
            });
            return;
        }
    }
    m_key = key;
    if (m_pane) {
        // The pane may hold the control whose action changed the key.
        m_pane->hide();
        layout()->removeWidget(m_pane);
        m_pane->setParent(nullptr);
        m_pane->deleteLater();
    }
    QVariantMap args;
    const QString name = pageNameOf(key, &args);
    if (key == NavKeys::kBills) {
        // Made in place: it picks its frame for the window it is in, and
        // its built tree is not moved to another parent.
        m_pane = new MainRightSide(this);
    } else if (name.isEmpty()) {
        // A key no pane is made for shows as a plain blue pane.
        m_pane = new QWidget;
        m_pane->setObjectName(QStringLiteral("UnknownPane"));
        m_pane->setAutoFillBackground(true);
        QPalette palette = m_pane->palette();
        palette.setColor(QPalette::Window, Qt::blue);
        m_pane->setPalette(palette);
    } else {
        m_pane = NamedPages::build(name, args);
    }
    m_pane->setParent(this);
    layout()->addWidget(m_pane);
    m_pane->show();
}

} // namespace zv
