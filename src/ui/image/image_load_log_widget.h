#pragma once

#include "core/image_load_log.h"

#include <QWidget>
#include <functional>
#include <memory>

class QAbstractButton;
class QLabel;

namespace zv {

/// The load log of one network image, for diagnosing slow downloads: a title
/// row with the time taken and a button that clears the image from the
/// cache, the host, then one row per progress report. Without a log (a
/// local image) only the title row shows and the button does nothing.
class ImageLoadLogWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImageLoadLogWidget)

public:
    ImageLoadLogWidget(std::shared_ptr<const ImageLoadLog> log, std::function<void()> onCleared,
                       QWidget* parent = nullptr);

    /// "耗时 " + the milliseconds taken + "ms" when the log has both times, else empty.
    static QString elapsedText(const ImageLoadLog* log);

    QLabel* titleLabel() const { return m_title; }
    /// Null when there is no time taken to show.
    QLabel* subtitleLabel() const { return m_subtitle; }
    QLabel* hostLabel() const { return m_host; }
    QList<QLabel*> progressLabels() const { return m_rows; }
    QAbstractButton* clearButton() const;

    /// Removes the image's file and its decoded copies from the cache, then runs `onCleared`.
    void _clearCache();

private:
    std::shared_ptr<const ImageLoadLog> m_log;
    std::function<void()> m_onCleared;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QLabel* m_host = nullptr;
    QList<QLabel*> m_rows;
    QWidget* m_clear = nullptr;
};

} // namespace zv
