#pragma once

#include "ui/kit/base_page.h"

namespace zv {

/// The risk notice before an account is deleted: three risks and the button
/// that goes on to the confirmation page matching the login kind (this page
/// closes first).
class DeleteAccoutnStep1 final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeleteAccoutnStep1)

public:
    explicit DeleteAccoutnStep1(Key key, QWidget* parent = nullptr);

    QWidget* nextButton() const { return m_next; }
    /// "Aware of the risks, continue with cancellation".
    void next();

private:
    QWidget* m_next = nullptr;
};

} // namespace zv
