#pragma once

#include "net/upload/file_item.h"
#include "ui/kit/modal_overlay.h"

#include <QList>

namespace zv {

class ImagePreviewPage;

/// The image preview over the whole window, above any sheet or dialog that
/// asked for it (a page pushed on the stack would open beneath them). A tap
/// beside the image does not close it; its close button, a tap on the image
/// and Escape do.
class ImagePreviewDialog final : public ModalOverlay
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImagePreviewDialog)

public:
    /// Opens the preview of `images` at `index` over the window of `context`.
    static ImagePreviewDialog* openOver(QWidget* context, QList<FileItemPtr> images, int index);

    ImagePreviewPage* page() const { return m_page; }

protected:
    void placeContent() override;
    QRect contentGeometry() const override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit ImagePreviewDialog(QWidget* parent = nullptr);

    ImagePreviewPage* m_page = nullptr;
};

} // namespace zv
