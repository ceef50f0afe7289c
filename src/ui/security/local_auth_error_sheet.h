#pragma once

#include <QWidget>
#include <functional>

namespace zv {

class ModalOverlay;

/// The sheet for a user who cannot unlock: the error picture, the guide
/// text, "Log Out" (removes the lock, signs out and closes the sheet; the
/// root then finds no lock and shows the application) and "Close".
class LocalAuthErrorSheet final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LocalAuthErrorSheet)

public:
    static constexpr int kPictureHeight = 120;

    explicit LocalAuthErrorSheet(QWidget* parent = nullptr);

    /// Shows the sheet over the window of `context` (a dialog on the desktop
    /// layout); `onClosed` runs once it has gone.
    static ModalOverlay* open(QWidget* context, std::function<void()> onClosed = {});

    void logout();
    void dismiss();
};

} // namespace zv
