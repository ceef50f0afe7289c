/*
 * Draws the panel from the list in ImagePanelState and turns clicks into calls on that state, the
 * preview page or the region sheet. Adding, removing and clearing change the state first; its
 * `itemsChanged` signal then leads to `rebuild`, which replaces the whole body widget. Upload
 * reports take a lighter path and refresh only the thumbnail of their item. An event filter on the
 * cells and the region entry catches clicks that the panel's own mouse handler may not receive.
 */
#include "ui/image/image_panel_widget.h"

#include "core/image_host_config.h"
#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "ui/image/add_image_cell.h"
#include "ui/image/image_item_widget.h"
#include "ui/image/image_location_sheet.h"
#include "ui/image/image_panel_state.h"
#include "ui/image/image_preview_page.h"
#include "ui/kit/base_page.h"
#include "ui/kit/display/window_size_watcher.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_sheet.h"
#include "ui/theme/theme_helper.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace zv {

ImagePanelWidget::ImagePanelWidget(Params params, QWidget* parent)
    : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("imagePanel"));
    m_state = new ImagePanelState(m_params.images, this);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    connect(m_state, &ImagePanelState::itemsChanged, this, &ImagePanelWidget::rebuild);
    connect(m_state, &ImagePanelState::uploadReported, this, &ImagePanelWidget::onUploadReported);
    new WindowSizeWatcher(this, [this] {
        // Size and corner both depend on the same phone test, so comparing the size alone catches
        // each change between the two layouts. Other resizes keep the existing widgets.
        if (ImagePanelState::getImageItemSize(this) != m_builtCellSize)
            rebuild();
    });
    // The state took its first images in its constructor, before the signal was connected, so the
    // first build has to be started by hand.
    rebuild();
}

ImagePanelWidget::~ImagePanelWidget() = default;

void ImagePanelWidget::rebuild()
{
    // These raw pointers refer to children of the old body and would dangle once it is deleted, so
    // they are reset before anything else.
    m_thumbnails.clear();
    m_rows.clear();
    m_addCell = nullptr;
    m_footer = nullptr;
    m_locationEntry = false;
    if (m_body) {
        // A rebuild can start inside a click on a thumbnail's remove mark, so deleting the body at
        // once would destroy a widget that is still handling its event. Hiding it takes it out of
        // the layout until the deferred deletion runs.
        m_body->hide();
        m_body->deleteLater();
    }

    const int size = ImagePanelState::getImageItemSize(this);
    const int corner = ImagePanelState::getImageCorner(this);
    m_builtCellSize = size;
    auto* body = new QWidget(this);
    m_body = body;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const QList<FileItemPtr>& items = m_state->fileItems();
    const QList<ImagePanelState::Cell> cells = ImagePanelState::cellsFor(static_cast<int>(items.size()));
    // Moves on only for image cells. `cellsFor` yields no more of these than there are items, so
    // the index stays in range; items beyond the sixth get no thumbnail.
    int imageIndex = 0;
    QList<QWidget*> row;
    auto flushRow = [&] {
        if (row.isEmpty())
            return;
        column->addSpacing(kRowGap);
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        // Equal space before, between and after the cells.
        line->addStretch(1);
        // In a panel 360 wide, three cells of 72 leave 144, which the four stretches share as 36
        // each.
        for (QWidget* cell : row) {
            line->addWidget(cell, 0, Qt::AlignTop);
            line->addStretch(1);
        }
        column->addLayout(line);
        m_rows.append(row);
        row.clear();
    };
    for (ImagePanelState::Cell kind : cells) {
        QWidget* cell = nullptr;
        switch (kind) {
        case ImagePanelState::Cell::Image: {
            ImageItemWidget::Params p;
            p.item = items[imageIndex++];
            p.width = size;
            p.height = size;
            p.corner = corner;
            p.onTap = [this](const FileItemPtr& item) { openPreview(item); };
            p.onRemove = [this](const FileItemPtr& item) { m_state->removeItem(item); };
            auto* thumbnail = new ImageItemWidget(std::move(p), body);
            m_thumbnails.append(thumbnail);
            cell = thumbnail;
            break;
        }
        case ImagePanelState::Cell::Add:
            m_addCell = new AddImageCell(
                size, corner, [this] { startTask(m_state->startChooseImage(this)); }, body);
            cell = m_addCell;
            break;
        case ImagePanelState::Cell::Blank:
            cell = new QWidget(body);
            cell->setObjectName(QStringLiteral("blankCell"));
            cell->setFixedSize(size, size);
            break;
        }
        // Lets the panel see presses on a cell even when the cell accepts them and they do not
        // travel up to `mousePressEvent`.
        cell->installEventFilter(this);
        row.append(cell);
        if (row.size() == ImagePanelState::kCellsPerRow)
            flushRow();
    }
    // Lays out a last row that is not full, such as the two cells (image and add) of a panel with
    // one image. After a full row the list is empty and this does nothing.
    flushRow();

    const int count = static_cast<int>(items.size());
    // The region entry takes precedence: when it shows, the limit hint is left out even with two
    // or more images.
    if (m_params.withLocationEntry && ImageHostConfig::maybeOverseas()) {
        m_locationEntry = true;
        m_footer = new PlainLabel(S::bill_image_overseas_hint(), body);
        m_footer->setObjectName(QStringLiteral("locationEntry"));
        applyTextStyle(m_footer, ThemeHelper::currentTheme().bodySmall);
        QFont font = m_footer->font();
        font.setUnderline(true);
        m_footer->setFont(font);
        m_footer->setCursor(Qt::PointingHandCursor);
        m_footer->installEventFilter(this);
        // No bottom safe-area inset on the desktop.
        column->addSpacing(24);
        column->addWidget(m_footer, 0, Qt::AlignHCenter);
        column->addSpacing(24);
    } else if (count >= 2) {
        m_footer = new PlainLabel(S::bill_image_max_count(), body);
        m_footer->setObjectName(QStringLiteral("maxCountHint"));
        applyTextStyle(m_footer, ThemeHelper::currentTheme().bodySmall);
        column->addWidget(m_footer, 0, Qt::AlignHCenter);
        column->addSpacing(12);
    }
    m_column->addWidget(body);
    updateGeometry();
}

void ImagePanelWidget::onUploadReported(const FileItemPtr& item, int status, double percent)
{
    for (ImageItemWidget* thumbnail : std::as_const(m_thumbnails)) {
        // Compares the shared pointers, not the paths, so two items made from the same file stay
        // apart.
        if (thumbnail->item() == item) {
            thumbnail->refreshState(status, percent);
            return;
        }
    }
}

void ImagePanelWidget::openLocationSheet()
{
    openSheet(this, [](QWidget*) { return new ImageLocationSheet; });
}

void ImagePanelWidget::openPreview(const FileItemPtr& item)
{
    const qsizetype index = m_state->fileItems().indexOf(item);
    // The item may have left the panel since its thumbnail was built; nothing opens then.
    if (index < 0)
        return;
    PageNavigator* navigator = PageNavigator::of(this);
    if (!navigator)
        return;
    navigator->push(BasePage::create<ImagePreviewPage>(m_state->fileItems(), static_cast<int>(index)));
}

void ImagePanelWidget::mousePressEvent(QMouseEvent* event)
{
    m_state->retryWaitingUploads();
    QWidget::mousePressEvent(event);
}

bool ImagePanelWidget::eventFilter(QObject* watched, QEvent* event)
{
    // There is no return here, so the press still reaches the cell and does its normal work there.
    if (event->type() == QEvent::MouseButtonPress)
        m_state->retryWaitingUploads();
    // `m_footer` also holds the limit hint, so the flag is tested to make only the region entry
    // clickable. Letting go outside the label or with another button opens nothing, but the
    // release is consumed either way.
    if (watched == m_footer && m_locationEntry && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && m_footer->rect().contains(mouse->position().toPoint()))
            openLocationSheet();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zv
