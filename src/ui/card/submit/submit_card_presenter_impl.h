#pragma once

#include "model/card.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

namespace zv {

class SubmitCardView;

/// Sends a card of the editor with `usercard/submit`, stores the card the
/// server returns in `user_card` and announces it with "card.submit". The
/// presenter lives inside its view (`viewObject`), tested after the call.
class SubmitCardPresenterImpl final
{
public:
    SubmitCardPresenterImpl(SubmitCardView* view, QObject* viewObject);

    /// Reports the outcome to the view; a reply without a card, or one that
    /// cannot be stored, still counts as a success but announces nothing.
    QCoro::Task<void> startSubmit(Card card);

private:
    SubmitCardView* m_view;
    QPointer<QObject> m_viewObject;
};

} // namespace zv
