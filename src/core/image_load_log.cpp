/*
 * Turns byte counts into shares and stamps the end time at the first report whose share reaches 1.
 */
#include "core/image_load_log.h"

#include "core/clock.h"

#include <utility>

namespace zv {

ImageLoadLog::ImageLoadLog(QString host, QString url)
    : m_host(std::move(host)), m_url(std::move(url)), m_startTime(Clock::instance().nowMs())
{
}

void ImageLoadLog::addProgress(std::optional<qint64> total, qint64 received)
{
    if (m_finished)
        return;
    // A missing total, or one below 1, gives 0 and avoids a division by zero; such a report cannot
    // finish the log. The finishing report itself is still appended below.
    const double fraction = (!total || *total < 1) ? 0.0 : double(received) / double(*total);
    if (fraction >= 1) {
        m_finished = true;
        m_endTime = Clock::instance().nowMs();
    }
    m_progress.append(ImageLoadProgress{total, received, fraction});
}

} // namespace zv
