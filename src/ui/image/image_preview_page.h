#pragma once

#include "net/upload/file_item.h"
#include "ui/kit/base_page.h"

#include <QList>
#include <QPointer>

class QHBoxLayout;
class QVBoxLayout;

namespace zv {

class DialogOverlay;
class ImagePreviewState;
class ImagePreviewViewer;
class PreviewThumbnail;
class ZVAppBar;

/// A record's images full size on a black page, one at a time: zoom, swiping,
/// a strip of thumbnails (from two images) to jump between them, and, for a
/// stored image, saving it to a file. A click on the image closes the page;
/// a double click shows the image's load log.
class ImagePreviewPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImagePreviewPage)

public:
    ImagePreviewPage(Key key, QList<FileItemPtr> images, int index, QWidget* parent = nullptr);

    ImagePreviewState* state() const { return m_state; }
    ImagePreviewViewer* viewer() const { return m_viewer; }
    ZVAppBar* appBar() const { return m_appBar; }
    /// The Save action, null while the current image is local.
    QWidget* saveAction() const { return m_save; }
    QList<PreviewThumbnail*> thumbnails() const { return m_thumbnails; }
    /// Square size of the strip: 36 on a phone, 48 otherwise.
    int thumbnailSize() const;

    /// Opens the load log dialog of the current image.
    DialogOverlay* openLoadLog();

private:
    void rebuildChrome();
    void _buildIndicator();

    ImagePreviewState* m_state = nullptr;
    QVBoxLayout* m_column = nullptr;
    ZVAppBar* m_appBar = nullptr;
    QWidget* m_save = nullptr;
    ImagePreviewViewer* m_viewer = nullptr;
    QWidget* m_strip = nullptr;
    QHBoxLayout* m_stripRow = nullptr;
    QList<PreviewThumbnail*> m_thumbnails;
};

} // namespace zv
