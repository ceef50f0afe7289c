/*
 * Submits a card through a coroutine that may outlive its view. The user id is read before the
 * request and again after it, and the stored row and the event depend on both readings agreeing.
 * The view hears the outcome last, once any table write is over.
 */
#include "ui/card/submit/submit_card_presenter_impl.h"

#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "db/card_dao.h"
#include "net/api/card_api.h"
#include "ui/card/submit/card_submit_mvp.h"

#include <QDebug>

namespace zv {

SubmitCardPresenterImpl::SubmitCardPresenterImpl(SubmitCardView* view, QObject* viewObject)
    : m_view(view), m_viewObject(viewObject)
{
}

QCoro::Task<void> SubmitCardPresenterImpl::startSubmit(Card card)
{
    const QString uid = CoreHooks::userId ? CoreHooks::userId() : QString();
    // Copied into the coroutine frame, since the presenter dies with its view and its members may
    // not be read after the wait until this pointer is tested.
    QPointer<QObject> viewObject = m_viewObject;
    auto call = CardAPI().submit(uid, card);
    const APIResult result = co_await std::move(call);
    if (!result.isSuccess()) {
        if (viewObject)
            m_view->onSubmitFinished(false);
        co_return;
    }
    const std::optional<Card> saved = result.data.isValid() ? std::optional<Card>(result.dataAs<Card>()) : std::nullopt;
    // Only the signed-in user's own card goes into the table; a reply that
    // arrives after a change of user is not theirs to see.
    const QString now = CoreHooks::userId ? CoreHooks::userId() : QString();
    if (saved && saved->userid == uid && now == uid) {
        const DbResult<bool> written = CardDao().insertOrReplace(*saved);
        if (written && written.value())
            EventBus::eventBus().sendEvent(QStringLiteral("card.submit"));
        else if (!written)
            qWarning().noquote() << "card not stored:" << written.error();
    }
    if (viewObject)
        m_view->onSubmitFinished(true);
}

} // namespace zv
