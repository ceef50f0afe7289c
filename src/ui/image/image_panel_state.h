#pragma once

#include "net/upload/file_item.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QStringList>
#include <optional>

class QWidget;

namespace zv {

/// The logic of an image panel: its own ordered list of up to six images
/// (shared with its form and the upload queue), whether they are all ready,
/// the names to store, and adding picked files.
///
/// While it lives it listens to the upload queue and hands every report on
/// one of its own items to `uploadReported`; reports on items it no longer
/// holds (removed, cleared, or of another panel) are dropped. Signals:
/// `itemsChanged` after adding, removing and clearing (the panel rebuilds);
/// `uploadReported` with the item's status and progress.
class ImagePanelState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImagePanelState)

public:
    static constexpr int kMaxImages = 6;
    static constexpr int kCellsPerRow = 3;
    static inline const QStringList kImageExtensions{
        QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"),
        QStringLiteral("heif"), QStringLiteral("heic"), QStringLiteral("webp"),
    };

    enum class Cell
    {
        Image,
        Add,
        Blank,
    };

    explicit ImagePanelState(const QList<FileItemPtr>& images = {}, QObject* parent = nullptr);
    ~ImagePanelState() override;

    const QList<FileItemPtr>& fileItems() const { return m_fileItems; }
    int freePlaces() const { return kMaxImages - static_cast<int>(m_fileItems.size()); }

    /// True when every image is stored or uploaded (an empty panel too).
    /// Asking while images still wait for an upload token starts another
    /// attempt at the queue.
    bool isImagePrepared() const;
    /// The names of the stored and uploaded images in panel order; nothing
    /// for an empty panel.
    std::optional<QStringList> getImageKeys() const;
    void clearImages();
    /// Takes the item out of the panel; its upload, if any, runs on.
    void removeItem(const FileItemPtr& item);
    /// Appends the first files that fit into the free places as new items,
    /// hands them to the upload queue and answers them; the rest are dropped.
    QList<FileItemPtr> addPickedFiles(const QStringList& paths);
    /// Starts the queue's next attempt when images wait for an upload token.
    void retryWaitingUploads() const;

    /// Adding from the user: the sign-in check, the file dialog, then the
    /// picked files with the loading dialog over `context` meanwhile.
    QCoro::Task<void> startChooseImage(QWidget* context);

    /// The cells of a panel holding `count` images.
    static QList<Cell> cellsFor(int count);
    /// Cell size and corner by the window of `context`: 72 and 8 on a phone, else 120 and 16.
    static int getImageItemSize(const QWidget* context);
    static int getImageCorner(const QWidget* context);
    /// The trailing of a form's image row: the count followed by "张" (none
    /// for no image) and the arrow while collapsed, only the arrow while
    /// expanded. `state` may be null (a panel not made yet).
    static QWidget* buildImageIndicator(QWidget* context, const ImagePanelState* state, bool expanded);
    /// The text of the collapsed indicator's count, empty for no image.
    static QString indicatorCountText(int count);

Q_SIGNALS:
    void itemsChanged();
    void uploadReported(const zv::FileItemPtr& item, int status, double percent);

private:
    void onUploadReport(const FileItemPtr& item);

    QList<FileItemPtr> m_fileItems;
    int m_callbackId = 0;
};

} // namespace zv
