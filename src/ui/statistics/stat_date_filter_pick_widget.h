#pragma once

#include <QWidget>

namespace zv {

class DateFilterPickWidget;
class StatPageState;

/// The period bar at the top of the statistics page: a full-width period
/// row over the page's period and ledgers. An accepted change sets the
/// period and asks for one reload; a change within 300 ms of the last
/// accepted one (by the clock) is dropped, so a burst of taps loads once.
class StatDateFilterPickWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatDateFilterPickWidget)

public:
    static constexpr qint64 kGuardMs = 300;

    explicit StatDateFilterPickWidget(StatPageState& state, QWidget* parent = nullptr);

    /// Applies a period (month -1: the whole year) unless within the guard.
    /// False when dropped.
    bool change(int year, int month);
    /// An arrow step of the row (keyboard), through the same guard.
    void step(bool previous);

    DateFilterPickWidget* row() const { return m_row; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    StatPageState& m_state;
    DateFilterPickWidget* m_row = nullptr;
    qint64 m_lastChangeTime = -1;
};

} // namespace zv
