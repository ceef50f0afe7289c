#pragma once

#include "net/upload/file_item.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace zv {

class AddImageCell;
class ImageItemWidget;
class ImagePanelState;

/// The image attachment area of a form: the images as thumbnails in rows of
/// three (with the add cell while fewer than six, and blank cells up to six
/// once there are four), and below them the image-host region entry
/// (`withLocationEntry` outside the Chinese mainland) or, from two images,
/// the six-image limit. A thumbnail opens the preview page; its remove mark
/// takes it out of the panel. The form reads the panel through `state()`.
class ImagePanelWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImagePanelWidget)

public:
    static constexpr int kRowGap = 12;

    struct Params
    {
        /// The images the record already has.
        QList<FileItemPtr> images{};
        bool withLocationEntry = false;
    };

    explicit ImagePanelWidget(Params params, QWidget* parent = nullptr);
    ~ImagePanelWidget() override;

    ImagePanelState* state() const { return m_state; }

    /// The thumbnails in panel order (tests and screenshots).
    QList<ImageItemWidget*> thumbnails() const { return m_thumbnails; }
    AddImageCell* addCell() const { return m_addCell; }
    /// The cells row by row, as the panel lays them out.
    QList<QList<QWidget*>> rows() const { return m_rows; }
    /// The text below the rows (region entry or limit), null when none shows.
    QLabel* footerLabel() const { return m_footer; }
    bool showsLocationEntry() const { return m_locationEntry; }

    /// Opens the region sheet.
    void openLocationSheet();
    /// Opens the preview page of the panel's images at the item.
    void openPreview(const FileItemPtr& item);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void onUploadReported(const FileItemPtr& item, int status, double percent);

    Params m_params;
    ImagePanelState* m_state = nullptr;
    QVBoxLayout* m_column = nullptr;
    QPointer<QWidget> m_body;
    QList<ImageItemWidget*> m_thumbnails;
    QList<QList<QWidget*>> m_rows;
    AddImageCell* m_addCell = nullptr;
    QLabel* m_footer = nullptr;
    bool m_locationEntry = false;
    int m_builtCellSize = 0;
};

} // namespace zv
