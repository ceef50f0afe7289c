#pragma once

namespace zv {

/// What the card list hears from its presenter (`CardManagePresenterImpl`).
class ICardManageView
{
public:
    virtual ~ICardManageView() = default;
    /// A list was delivered (the presenter's lists are already up to date);
    /// `fromServer` also when a server request ended without a list.
    virtual void onGetList(bool fromServer) = 0;
    /// Whether no card is shown.
    virtual bool isEmptyList() const = 0;
    /// A card was deleted and the lists rebuilt.
    virtual void onDelete() = 0;
};

} // namespace zv
