#pragma once

#include "net/upload/file_item.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>

class QWidget;

namespace zv {

/// The logic of the image preview page: the fixed image list, the current
/// index (moved only by the viewer's page change), the addresses of stored
/// images, and saving the current image to a file the user chooses.
class ImagePreviewState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImagePreviewState)

public:
    ImagePreviewState(QList<FileItemPtr> images, int index, QObject* parent = nullptr);

    const QList<FileItemPtr>& images() const { return m_images; }
    int currentIndex() const { return m_index; }
    FileItemPtr currentItem() const;
    /// Whether the current image is stored, so it can be saved.
    bool canSaveCurrent() const;
    /// The viewer moved to another image.
    void onPageChanged(int index);

    /// The address of a stored image: its `url`, else the image address of
    /// its key, small or full size; empty when it has neither.
    static QString buildImageUrl(const FileItem& item, bool smallImage = false);
    /// "Zelvik_" + yyyy-MM-dd + "-" + epoch seconds + ".jpg".
    static QString suggestedFileName(const QDateTime& now);

    /// Saves the current image: the cached file of its address (downloaded
    /// when missing), its bytes unchanged, at the path the user chooses.
    /// Toasts the outcome; a cancelled choice writes nothing and says nothing.
    QCoro::Task<void> _saveImage(QWidget* context);

Q_SIGNALS:
    void currentIndexChanged(int index);

private:
    QList<FileItemPtr> m_images;
    int m_index;
};

} // namespace zv
