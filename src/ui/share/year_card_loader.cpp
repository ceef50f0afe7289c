#include "ui/share/year_card_loader.h"

#include "db/installment_dao.h"
#include "net/account_manager.h"

#include <QDebug>
#include <QTimer>

namespace zv {

YearCardLoader::YearCardLoader(ShareCardParams params, QObject* parent)
    : QObject(parent), m_params(std::move(params))
{
}

YearCardLoader::Result YearCardLoader::load(const ShareCardParams& params)
{
    const std::optional<User>& user = AccountManager::instance().user();
    if (!user)
        return {std::nullopt, QStringLiteral("nobody is signed in")};
    YearCardConfig config = YearCardConfig::fromTimeRangeStat(params.year, params.statistics, *user);
    const DbResult<QList<Installment>> plans = InstallmentDao().listByYear(user->id, params.year);
    if (!plans.ok())
        return {std::nullopt, QStringLiteral("installment plans: ") + plans.error()};
    config.applyInstallments(plans.value(), params.bookIds);
    return {std::move(config), QString()};
}

void YearCardLoader::start()
{
    QTimer::singleShot(0, this, &YearCardLoader::run);
}

void YearCardLoader::run()
{
    if (m_state != State::Loading)
        return;
    Result result = load(m_params);
    if (result.config) {
        m_config = std::move(result.config);
        m_state = State::Done;
    } else {
        m_error = result.error;
        qWarning().noquote() << "share card: no card data:" << m_error;
        m_state = State::Failed;
    }
    Q_EMIT stateChanged(m_state);
}

} // namespace zv
