#pragma once

#include "model/login_record.h"

#include <QWidget>
#include <functional>

class QAbstractButton;
class QLabel;

namespace zv {

/// One login of the account: the device's name, the login time and, at the
/// end, "Current" for this device or "Delete" for any other.
class LoginRecordItemWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginRecordItemWidget)

public:
    LoginRecordItemWidget(const LoginRecord& record, std::function<void()> onDelete,
                          QWidget* parent = nullptr);

    const LoginRecord& record() const { return m_record; }
    /// "Current" or "Delete".
    QAbstractButton* button() const { return m_button; }
    bool isCurrent() const { return m_current; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LoginRecord m_record;
    bool m_current = false;
    QAbstractButton* m_button = nullptr;
};

} // namespace zv
