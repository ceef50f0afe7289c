/*
 * Keeps the index into an image list that does not change after construction, and saves the
 * current image to disk. The index moves through onPageChanged, which signals real changes only.
 * Saving is a coroutine that downloads the file or finds it in the cache, reads it, asks for a
 * path and writes it; a failed step leaves an error text that is logged and toasted at the end.
 */
#include "ui/image/image_preview_state.h"

#include "core/clock.h"
#include "core/date_utils.h"
#include "core/toast.h"
#include "model/bill.h"
#include "net/image/network_image_cache.h"
#include "ui/image/save_file_dialog.h"
#include "ui/kit/loading_dialog.h"
#include "ui/kit/zelvik_dialog.h"
#include "i18n/s.h"

#include <QDebug>
#include <QFile>
#include <QPointer>
#include <QSaveFile>

namespace zv {

// The start index is clamped: 7 in a list of three becomes 2. An empty list gives 0, for which
// currentItem() returns a null pointer.
ImagePreviewState::ImagePreviewState(QList<FileItemPtr> images, int index, QObject* parent)
    : QObject(parent), m_images(std::move(images)),
      m_index(m_images.isEmpty() ? 0 : std::clamp(index, 0, static_cast<int>(m_images.size()) - 1))
{
}

FileItemPtr ImagePreviewState::currentItem() const
{
    return m_images.value(m_index);
}

bool ImagePreviewState::canSaveCurrent() const
{
    const FileItemPtr item = currentItem();
    return item && item->isUrl();
}

void ImagePreviewState::onPageChanged(int index)
{
    // Dropping an unchanged index matters because the signal makes the page rebuild its bar and
    // strip.
    if (index < 0 || index >= m_images.size() || index == m_index)
        return;
    m_index = index;
    Q_EMIT currentIndexChanged(index);
}

QString ImagePreviewState::buildImageUrl(const FileItem& item, bool smallImage)
{
    if (!item.url.isEmpty())
        return item.url;
    return Bill::getImageUrls(item.fileKey, smallImage).value_or(QString());
}

QString ImagePreviewState::suggestedFileName(const QDateTime& now)
{
    return QStringLiteral("Zelvik_") + format2Date(now) + QLatin1Char('-') +
           QString::number(now.toSecsSinceEpoch()) + QStringLiteral(".jpg");
}

QCoro::Task<void> ImagePreviewState::_saveImage(QWidget* context)
{
    // The item and address are fixed before the first co_await, so swiping on during the download
    // does not change which image is saved.
    const FileItemPtr item = currentItem();
    const QString url = item ? buildImageUrl(*item) : QString();
    if (url.isEmpty()) {
        toast(QStringLiteral("Image url is empty"));
        co_return;
    }
    // The widgets may be destroyed while the coroutine waits, so after this they are reached
    // through guarded pointers. No member is used past the first co_await either.
    QPointer<QWidget> host(context);
    QPointer<LoadingDialog> loading = showLoadingDialog(context, {}, false);
    QString error;
    const ImageFileResult file = co_await NetworkImageCache::instance().getFile(url);
    if (!file.isSuccess()) {
        error = QStringLiteral("download: ") + file.error;
    } else {
        const QString name = suggestedFileName(Clock::instance().now());
        QFile cached(*file.filePath);
        QByteArray bytes;
        if (!cached.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("read: ") + cached.errorString();
        } else {
            // All bytes are in memory before the dialog opens, so the write does not depend on the
            // cached file still existing afterwards.
            bytes = cached.readAll();
            cached.close();
            const SaveFileChoice choice = co_await SaveFileDialog::instance().chooseSavePath(host, name);
            if (choice.error) {
                error = QStringLiteral("dialog: ") + *choice.error;
            } else if (!choice.path) {
                // This early return skips the shared close at the end, so the loading dialog is
                // closed here.
                if (loading)
                    loading->close();
                co_return;
            } else {
                // QSaveFile writes to a temporary file and replaces the target on commit, so a
                // failed write leaves an existing file as it was.
                QSaveFile out(*choice.path);
                if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
                    error = QStringLiteral("write: ") + out.errorString();
                else if (QFile::exists(*choice.path))
                    toast(S::image_saved());
            }
        }
    }
    if (!error.isEmpty()) {
        qWarning().noquote() << "image preview: saving failed:" << error;
        toast(S::image_save_failed());
    }
    if (loading)
        loading->close();
}

} // namespace zv
