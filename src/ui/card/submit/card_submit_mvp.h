#pragma once

namespace zv {

/// What the card editor hears from `SubmitCardPresenterImpl`.
class SubmitCardView
{
public:
    virtual ~SubmitCardView() = default;
    /// The submit ended: with success the editor closes, else it stays as
    /// it was for another try.
    virtual void onSubmitFinished(bool success) = 0;
};

} // namespace zv
