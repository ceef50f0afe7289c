#pragma once

namespace zv {

/// What the debt and loan form hears from its presenter.
class SubmitLoanView
{
public:
    virtual ~SubmitLoanView() = default;
    /// The server's answer to a save: success closes the form, failure lets
    /// the user try again.
    virtual void onSubmit(bool success) = 0;
};

} // namespace zv
