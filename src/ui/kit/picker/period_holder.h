#pragma once

#include "model/filter/date_filter.h"

#include <QObject>

namespace zv {

/// A period shared by the views of one page: they read it, set it and
/// follow its changes.
class PeriodHolder final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PeriodHolder)

public:
    explicit PeriodHolder(DateFilter period = DateFilter::newMonthFilter(), QObject* parent = nullptr)
        : QObject(parent), m_period(std::move(period))
    {
    }

    const DateFilter& period() const { return m_period; }
    /// Stores the period and tells the followers, also when it looks the same.
    void setPeriod(const DateFilter& period)
    {
        m_period = period;
        Q_EMIT changed(m_period);
    }

Q_SIGNALS:
    void changed(const zv::DateFilter& period);

private:
    DateFilter m_period;
};

} // namespace zv
