/*
 * Builds a black page from three stacked parts: an app bar, the image viewer and a strip of
 * thumbnails, with a state object holding the current index. When the viewer settles on another
 * image it tells the state, the state signals the new index, and the page rebuilds the bar and
 * strip from it. A click on a thumbnail only asks the viewer to move, so the index, the Save
 * button and the highlighted thumbnail change after the move has settled, not at the click.
 */
#include "ui/image/image_preview_page.h"

#include "core/responsive.h"
#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "ui/image/image_load_log_widget.h"
#include "ui/image/image_preview_state.h"
#include "ui/image/image_preview_viewer.h"
#include "ui/image/preview_image_view.h"
#include "ui/image/preview_thumbnail.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/display/window_size_watcher.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_dialog_react.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QAbstractButton>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kStripGap = 8;
constexpr int kStripPadding = 12;

} // namespace

ImagePreviewPage::ImagePreviewPage(Key key, QList<FileItemPtr> images, int index, QWidget* parent)
    : BasePage(key, parent)
{
    setObjectName(QStringLiteral("imagePreviewPage"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    // A photo is shown on black in either theme.
    setProperty("zvOwnColours", true);

    m_state = new ImagePreviewState(std::move(images), index, this);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    // The viewer starts from the state's index rather than the raw argument, because the state has
    // already clamped it to the list.
    m_viewer = new ImagePreviewViewer(m_state->images(), m_state->currentIndex(), this);
    m_column->addWidget(m_viewer, 1);
    m_strip = new QWidget(this);
    m_strip->setObjectName(QStringLiteral("thumbnailStrip"));
    m_stripRow = new QHBoxLayout(m_strip);
    m_stripRow->setContentsMargins(0, kStripPadding, 0, kStripPadding);
    m_stripRow->setSpacing(kStripGap);
    m_column->addWidget(m_strip);

    connect(m_viewer, &ImagePreviewViewer::pageChanged, m_state, &ImagePreviewState::onPageChanged);
    connect(m_state, &ImagePreviewState::currentIndexChanged, this, [this] { rebuildChrome(); });
    connect(m_viewer, &ImagePreviewViewer::tapped, this, [this] { PageNavigator::maybePop(this); });
    connect(m_viewer, &ImagePreviewViewer::doubleTapped, this, [this] { openLoadLog(); });
    // The thumbnail size depends on the window size, so the strip is built again when the window
    // changes.
    new WindowSizeWatcher(this, [this] { _buildIndicator(); });
    // Runs once the viewer and strip are in the column; the bar is then inserted at position 0,
    // above both.
    rebuildChrome();
    m_viewer->setFocus();
}

int ImagePreviewPage::thumbnailSize() const
{
    return Responsive::isMobile(QSizeF(window()->size())) ? 36 : 48;
}

void ImagePreviewPage::rebuildChrome()
{
    if (m_appBar) {
        // The old bar leaves the layout at once but is destroyed later from the event loop, so
        // code still running in one of its widgets can finish.
        m_column->removeWidget(m_appBar);
        m_appBar->deleteLater();
    }
    // Cleared first, so that saveAction() gives null when the new image gets no button.
    m_save = nullptr;
    ZVAppBar::Params bar;
    bar.title = QString();
    bar.centerTitle = true;
    bar.closeIcon = KitIcon::Kind::Close;
    bar.backgroundColor = QColor(Qt::black);
    bar.iconColor = QColor(Qt::white);
    bar.withDivider = false;
    if (m_state->canSaveCurrent()) {
        QAbstractButton* save = buildSimpleBarAction(
            nullptr, [this] { startTask(m_state->_saveImage(this)); }, {.title = S::common_save()});
        save->setObjectName(QStringLiteral("saveAction"));
        // White on the black bar, whatever the theme's app-bar colour.
        save->setStyleSheet(
            QStringLiteral("QPushButton { background: transparent; padding: 6px 12px; color: white; }"));
        applyTextStyle(
            save, TextStyle{QColor(Qt::white), ThemeHelper::currentTheme().bodyMedium.size, QFont::Bold});
        m_save = save;
        bar.actions = {save};
    }
    m_appBar = new ZVAppBar(std::move(bar), this);
    m_column->insertWidget(0, m_appBar);
    _buildIndicator();
}

void ImagePreviewPage::_buildIndicator()
{
    // A tap can settle the viewer at once and so rebuild the strip from inside the thumbnail's own
    // callback; deleteLater lets that callback return first.
    for (PreviewThumbnail* thumbnail : std::as_const(m_thumbnails))
        thumbnail->deleteLater();
    m_thumbnails.clear();
    // takeAt() hands over ownership of the layout item. Deleting it frees the stretches and widget
    // wrappers, not the thumbnails themselves, which were dealt with above.
    while (QLayoutItem* item = m_stripRow->takeAt(0))
        delete item;
    const QList<FileItemPtr>& images = m_state->images();
    m_strip->setVisible(images.size() >= 2);
    if (images.size() < 2)
        return;
    const int size = thumbnailSize();
    // This stretch and the one after the loop share the spare width and keep the thumbnails
    // centred.
    m_stripRow->addStretch(1);
    for (int i = 0; i < images.size(); ++i) {
        const bool current = i == m_state->currentIndex();
        auto* thumbnail = new PreviewThumbnail(
            images[i], size, current,
            [this, i] {
                if (i != m_state->currentIndex())
                    m_viewer->animateToPage(i);
            },
            m_strip);
        m_stripRow->addWidget(thumbnail);
        m_thumbnails.append(thumbnail);
    }
    m_stripRow->addStretch(1);
}

DialogOverlay* ImagePreviewPage::openLoadLog()
{
    PreviewImageView* view = m_viewer->currentView();
    ZVDialogReact::Params params;
    // With no images there is no current view, and a local image has no log, so the widget can
    // receive null here.
    params.messageWidget = new ImageLoadLogWidget(view ? view->loadLog() : nullptr, [] {});
    params.withConfirm = false;
    params.withCancel = true;
    params.contentPadding = QMargins();
    auto* overlay = new DialogOverlay(true);
    overlay->setBody(new ZVDialogReact(std::move(params)));
    overlay->open(this);
    return overlay;
}

} // namespace zv
