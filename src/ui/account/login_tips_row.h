#pragma once

#include <QWidget>

namespace zv {

/// The one-line prompt of signed-out lists: the note that bills can be kept
/// without an account but are not synchronised, and an arrow; a tap opens
/// the login page.
class LoginTipsRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginTipsRow)

public:
    static constexpr int kTopMargin = 12;

    explicit LoginTipsRow(QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

/// The prompt row (the list places it).
QWidget* buildLoginTips();

} // namespace zv
