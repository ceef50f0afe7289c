#pragma once

#include <QCoroTask>
#include <QWidget>
#include <functional>

namespace zv {

class ActivityIndicator;

/// The refresh wrapper of a list fetched from the server. `refresh()`
/// (from code, for instance right after the page opens) or F5 inside the
/// list (while `enable` is on) shows a spinner over the top of the list and
/// runs `onRefresh`; the spinner goes when it completes. A refresh that is
/// asked for while one runs is ignored.
class ZVRefreshIndicator final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZVRefreshIndicator)

public:
    using Refresh = std::function<QCoro::Task<void>()>;

    /// Takes ownership of the child.
    ZVRefreshIndicator(QWidget* child, Refresh onRefresh, bool enable = true, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    bool isEnabledForUser() const { return m_enable; }
    void setEnable(bool enable) { m_enable = enable; }
    bool isRefreshing() const { return m_refreshing; }
    /// The spinner's colour: the secondary colour when the theme's primary
    /// colour is opaque white, else the primary colour.
    static QColor indicatorColor();

    /// Starts a refresh as a pull would; false when one already runs.
    bool refresh();

Q_SIGNALS:
    void refreshFinished();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<void> run();

    QWidget* m_child;
    Refresh m_onRefresh;
    bool m_enable;
    bool m_refreshing = false;
    ActivityIndicator* m_spinner = nullptr;
};

} // namespace zv
