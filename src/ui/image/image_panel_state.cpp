/*
 * Keeps a panel's image list and links it to the file dialog on one side and the upload queue on
 * the other. Picked paths become shared items that go into the list and then to the queue, whose
 * reports come back through `onUploadReport` and leave as a signal if the item is still held. The
 * static helpers turn an image count or a window size into the cells and sizes that the panel
 * draws.
 */
#include "ui/image/image_panel_state.h"

#include "core/responsive.h"
#include "net/account_manager.h"
#include "net/upload/file_upload_processor.h"
#include "ui/image/image_file_picker.h"
#include "ui/image/permission_helper.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/loading_dialog.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/zelvik_dialog.h"
#include "i18n/s.h"

#include <QDebug>
#include <algorithm>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <memory>

namespace zv {

namespace {

// Any one of the three is enough: an item with a file key counts as ready even if its status was
// never set to done.
bool isReady(const FileItem& item)
{
    return !item.url.isEmpty() || !item.fileKey.isEmpty() || item.status == FileItem::STATUS_DONE;
}

bool isMobileWindow(const QWidget* context)
{
    // Without a widget there is no window to measure, so the callers fall back to the larger size
    // and corner, 120 and 16.
    if (!context)
        return false;
    return Responsive::isMobile(QSizeF(context->window()->size()));
}

} // namespace

ImagePanelState::ImagePanelState(const QList<FileItemPtr>& images, QObject* parent) : QObject(parent)
{
    for (const FileItemPtr& item : images) {
        // Null entries are dropped here because the other methods dereference the items without
        // checking them.
        if (item)
            m_fileItems.append(item);
    }
    m_callbackId =
        imageUploadProcessor().addCallback([this](const FileItemPtr& item) { onUploadReport(item); }, this);
}

ImagePanelState::~ImagePanelState()
{
    // The callback captures `this`, so it must be gone from the queue before the object is.
    imageUploadProcessor().removeCallback(m_callbackId);
}

bool ImagePanelState::isImagePrepared() const
{
    bool prepared = true;
    for (const FileItemPtr& item : m_fileItems) {
        if (!isReady(*item))
            prepared = false;
    }
    // The queue is nudged only after the whole list was checked. The method is const but has this
    // side effect, so each call on an unready panel may start an upload attempt.
    if (!prepared)
        retryWaitingUploads();
    return prepared;
}

void ImagePanelState::retryWaitingUploads() const
{
    for (const FileItemPtr& item : m_fileItems) {
        if (!item->isUrl() && item->status == FileItem::STATUS_NONE) {
            // The call names no item, so the first waiting image settles the matter and the loop
            // ends.
            imageUploadProcessor().retryWaiting();
            return;
        }
    }
}

std::optional<QStringList> ImagePanelState::getImageKeys() const
{
    // An empty panel gives no value at all, while a panel whose images all fail `isUrl()` gives an
    // empty list. Callers can tell the two apart.
    if (m_fileItems.isEmpty())
        return std::nullopt;
    QStringList keys;
    for (const FileItemPtr& item : m_fileItems) {
        if (item->isUrl())
            keys.append(item->fileKey);
    }
    return keys;
}

void ImagePanelState::clearImages()
{
    m_fileItems.clear();
    Q_EMIT itemsChanged();
}

void ImagePanelState::removeItem(const FileItemPtr& item)
{
    if (m_fileItems.removeOne(item))
        Q_EMIT itemsChanged();
}

QList<FileItemPtr> ImagePanelState::addPickedFiles(const QStringList& paths)
{
    // With 4 images held and 5 picked, 2 places are free and the first 2 paths are taken. The
    // constructor does not cap its list, so 8 images would make `freePlaces()` -2; the inner
    // maximum turns that into 0.
    const qsizetype take = std::min<qsizetype>(paths.size(), std::max(0, freePlaces()));
    QList<FileItemPtr> added;
    for (qsizetype i = 0; i < take; ++i) {
        qDebug().noquote() << "image panel: picked" << paths[i] << QFileInfo(paths[i]).size() << "bytes";
        auto item = std::make_shared<FileItem>();
        item->path = paths[i];
        item->type = FileItem::TYPE_IMAGE;
        item->status = FileItem::STATUS_NONE;
        item->percent = 0;
        m_fileItems.append(item);
        added.append(item);
    }
    if (!added.isEmpty()) {
        // The items are already in `m_fileItems`, so a report made during this call passes the
        // check in `onUploadReport`.
        imageUploadProcessor().addUploadFiles(added);
        Q_EMIT itemsChanged();
    }
    return added;
}

QCoro::Task<void> ImagePanelState::startChooseImage(QWidget* context)
{
    if (!AccountManager::instance().checkLogin())
        co_return;
    // The panel or its window may be destroyed while the file dialog is open. These guarded
    // pointers turn null then and are tested after the wait, before either object is used.
    QPointer<ImagePanelState> self(this);
    QPointer<QWidget> host(context);
    const FilePickResult picked =
        co_await ImageFilePicker::instance().pickFiles(context, QStringLiteral("images"), kImageExtensions);
    if (picked.error) {
        qWarning().noquote() << "image panel: file dialog failed:" << *picked.error;
        onNoImagePermission(picked.error);
        co_return;
    }
    if (!self || picked.paths.isEmpty())
        co_return;
    // The flag lives on the heap because the dialog's callback holds it too and may outlast this
    // coroutine. It prevents a second close of a dialog that has already reported closing.
    auto closed = std::make_shared<bool>(false);
    QPointer<LoadingDialog> loading;
    if (host)
        loading = showLoadingDialog(
            host, [closed] { *closed = true; }, true);
    addPickedFiles(picked.paths);
    if (loading && !*closed)
        loading->close();
}

QList<ImagePanelState::Cell> ImagePanelState::cellsFor(int count)
{
    count = std::clamp(count, 0, kMaxImages);
    QList<Cell> cells(count, Cell::Image);
    if (count < kMaxImages)
        cells.append(Cell::Add);
    // 2 images give Image, Image, Add; 4 give four images, Add, Blank; 6 give images only. With 3
    // the add cell stands alone in the second row, as filling up starts at 4.
    if (count >= 4) {
        while (cells.size() < kMaxImages)
            cells.append(Cell::Blank);
    }
    return cells;
}

int ImagePanelState::getImageItemSize(const QWidget* context)
{
    return isMobileWindow(context) ? 72 : 120;
}

int ImagePanelState::getImageCorner(const QWidget* context)
{
    return isMobileWindow(context) ? 8 : 16;
}

QString ImagePanelState::indicatorCountText(int count)
{
    if (count <= 0)
        return {};
    return QString::number(count) + S::bill_image_count_suffix();
}

QWidget* ImagePanelState::buildImageIndicator(QWidget* context, const ImagePanelState* state, bool expanded)
{
    auto* row = new QWidget(context);
    row->setObjectName(QStringLiteral("imageIndicator"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    if (!expanded) {
        const QString count = indicatorCountText(state ? static_cast<int>(state->fileItems().size()) : 0);
        if (!count.isEmpty()) {
            auto* label = new PlainLabel(count, row);
            label->setObjectName(QStringLiteral("imageCount"));
            applyTextStyle(label, buildHintTextStyle(std::nullopt, 14));
            layout->addWidget(label);
        }
    }
    layout->addWidget(buildArrowIndicator(std::nullopt, row));
    return row;
}

void ImagePanelState::onUploadReport(const FileItemPtr& item)
{
    // The queue reports on the very objects the panel holds, so an item is
    // matched by itself: a removed item, or one with the same picked file as
    // another, never reaches a thumbnail that is not its own.
    if (!item || !m_fileItems.contains(item))
        return;
    Q_EMIT uploadReported(item, item->status, item->percent);
}

} // namespace zv
