/*
 * Lays out one image's load log as labels and a button, all built in the constructor from the log
 * as it stands then. The widget does not go back to the log's times or progress afterwards, so
 * reports that arrive later do not appear. It keeps the log pointer for the URL, which the
 * button's handler uses to drop the image from the network-image cache before running the owner's
 * callback. The log may be null.
 */
#include "ui/image/image_load_log_widget.h"

#include "net/image/network_image_cache.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/zv_secondary_button.h"
#include "ui/theme/theme_helper.h"
#include "i18n/s.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zv {

ImageLoadLogWidget::ImageLoadLogWidget(std::shared_ptr<const ImageLoadLog> log,
                                       std::function<void()> onCleared, QWidget* parent)
    : QWidget(parent), m_log(std::move(log)), m_onCleared(std::move(onCleared))
{
    setObjectName(QStringLiteral("imageLoadLog"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);

    auto* tile = new QHBoxLayout;
    tile->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new PlainLabel(S::image_load_log_title(), this);
    m_title->setObjectName(QStringLiteral("loadLogTitle"));
    TextStyle titleStyle = theme.bodyLarge;
    titleStyle.size = 16;
    titleStyle.weight = QFont::Bold;
    applyTextStyle(m_title, titleStyle);
    texts->addWidget(m_title);
    // An empty text means there is no log or no end time. The label is then not made at all, so
    // `m_subtitle` stays null.
    const QString elapsed = elapsedText(m_log.get());
    if (!elapsed.isEmpty()) {
        m_subtitle = new PlainLabel(elapsed, this);
        m_subtitle->setObjectName(QStringLiteral("loadLogElapsed"));
        applyTextStyle(m_subtitle, theme.bodySmall);
        texts->addWidget(m_subtitle);
    }
    tile->addLayout(texts, 1);
    m_clear = ZVSecondaryButton::small(
        S::image_clear_cache(), [this] { _clearCache(); }, this);
    m_clear->setObjectName(QStringLiteral("clearCacheButton"));
    tile->addWidget(m_clear, 0, Qt::AlignVCenter);
    column->addLayout(tile);

    m_host = new PlainLabel(QStringLiteral("Host: ") + (m_log ? m_log->host() : QString()), this);
    m_host->setObjectName(QStringLiteral("loadLogHost"));
    m_host->setWordWrap(true);
    applyTextStyle(m_host, theme.bodyMedium);
    column->addWidget(m_host);

    if (m_log) {
        for (const ImageLoadProgress& point : m_log->progress()) {
            auto* row = new PlainLabel(point.toString(), this);
            row->setObjectName(QStringLiteral("loadLogProgress"));
            row->setWordWrap(true);
            applyTextStyle(row, theme.bodySmall);
            column->addWidget(row);
            m_rows.append(row);
        }
    }
}

QString ImageLoadLogWidget::elapsedText(const ImageLoadLog* log)
{
    // The end time is optional and may only be dereferenced after this check. With a start of 1000
    // and an end of 1350 the result is the prefix followed by "350ms".
    if (!log || !log->endTime())
        return {};
    return S::image_load_time_prefix() + QString::number(*log->endTime() - log->startTime()) +
           QStringLiteral("ms");
}

QAbstractButton* ImageLoadLogWidget::clearButton() const
{
    return qobject_cast<QAbstractButton*>(m_clear);
}

void ImageLoadLogWidget::_clearCache()
{
    if (!m_log)
        return;
    NetworkImageCache& cache = NetworkImageCache::instance();
    // Both calls need the URL, hence the early return without a log. The callback comes last, so
    // an owner that reloads the image from it does so after both calls.
    cache.remove(m_log->url());
    cache.evict(m_log->url());
    if (m_onCleared)
        m_onCleared();
}

} // namespace zv
