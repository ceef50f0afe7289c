#pragma once

#include <QColor>
#include <QToolButton>
#include <functional>

namespace zv {

class ActivityIndicator;

/// A refresh button with a busy state and a press throttle. A press is
/// accepted by time alone: when at least `minClickInterval` (3000 ms) has
/// passed since the last accepted press it is recorded and `onRefresh`
/// runs (also while the spinner shows); otherwise the toast "Do not operate
/// frequently" shows and the last accepted press stays the reference. The
/// page that owns the button calls `startRefresh` when a load begins and
/// `stopRefresh` when it ends; the button only shows that state. Its face
/// takes the colour of a new theme at once.
class ZVRefreshButtonBase : public QToolButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZVRefreshButtonBase)

public:
    static constexpr qint64 kMinClickInterval = 3000;

    bool isRefreshing() const { return m_refreshing; }
    qint64 lastClickTime() const { return m_lastClickTime; }
    qint64 minClickInterval() const { return m_minClickInterval; }

    void startRefresh() { updateRefreshState(true); }
    void stopRefresh() { updateRefreshState(false); }
    /// Stores a different state and redraws; the same state changes nothing.
    void updateRefreshState(bool refreshing);
    /// The press handler.
    void callbackOnClick();

Q_SIGNALS:
    /// The busy state changed (the button redrew).
    void refreshStateChanged(bool refreshing);

protected:
    ZVRefreshButtonBase(std::function<void()> onRefresh, QWidget* parent);

    /// The face in the colour: the spinner while refreshing, else the refresh icon.
    void buildContent(const QColor& color);
    virtual QColor faceColor() const = 0;

private:
    std::function<void()> m_onRefresh;
    bool m_refreshing = false;
    qint64 m_lastClickTime = 0;
    qint64 m_minClickInterval = kMinClickInterval;
    ActivityIndicator* m_spinner = nullptr;
};

} // namespace zv
