#pragma once

#include "core/image_load_progress.h"

#include <QList>
#include <QString>
#include <optional>

namespace zv {

/// The loading record of one network image: where it comes from, its
/// progress reports, and when loading started and finished (epoch ms).
class ImageLoadLog final
{
public:
    /// Records the start time.
    ImageLoadLog(QString host, QString url);

    /// Appends a progress report; once the received share reaches 1 the log
    /// is finished and records the end time. Does nothing after that.
    void addProgress(std::optional<qint64> total, qint64 received);

    const QString& host() const { return m_host; }
    const QString& url() const { return m_url; }
    const QList<ImageLoadProgress>& progress() const { return m_progress; }
    bool isFinished() const { return m_finished; }
    qint64 startTime() const { return m_startTime; }
    std::optional<qint64> endTime() const { return m_endTime; }

private:
    QString m_host;
    QString m_url;
    QList<ImageLoadProgress> m_progress;
    bool m_finished = false;
    qint64 m_startTime;
    std::optional<qint64> m_endTime;
};

} // namespace zv
