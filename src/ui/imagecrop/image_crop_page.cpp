/*
 * Shows the picture in a crop view and, on saving, reads the file again at a size worked out from
 * the chosen area. The view supplies only fractions and a scale; the cropper samples, cuts and
 * writes from the original path, so the result does not come from screen pixels. Success pops the
 * page with the new path, while failure leaves the view and its selection as they were for another
 * try.
 */
#include "ui/imagecrop/image_crop_page.h"

#include "core/toast.h"
#include "i18n/s.h"
#include "net/catcher/crash_kit_handler.h"
#include "ui/imagecrop/crop_view.h"
#include "ui/imagecrop/image_cropper.h"
#include "ui/kit/display/svg_picture.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/zv_app_bar.h"

#include <QDebug>
#include <QGridLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace zv {

namespace {

QImage readForView(const QString& path)
{
    QImageReader reader(path);
    // Applies the orientation stored in the file. `ImageCropper::sample` does the same, and the
    // two must agree, or the fractions chosen here would point at another part of the picture
    // there.
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace

ImageCropPage::ImageCropPage(Key key, const QString& path, int width, int height, QWidget* parent)
    : BasePage(key, parent), m_path(path), m_wanted(width, height)
{
    setObjectName(QStringLiteral("ImageCropPage"));
    // The background fill takes its colour from the palette's Window role, which is why black is
    // set there.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    // A photo is shown on black in either theme.
    setProperty("zvOwnColours", true);

    auto* cancelText = new QPushButton(S::common_cancel());
    cancelText->setObjectName(QStringLiteral("cropCancel"));
    cancelText->setFlat(true);
    cancelText->setCursor(Qt::PointingHandCursor);
    cancelText->setStyleSheet(QStringLiteral("QPushButton { border: none; color: white; font-size: 15pt; padding: 4px 8px; }"));
    connect(cancelText, &QPushButton::clicked, this, [this] { cancel(); });
    m_cancel = cancelText;

    auto* saveButton = new QToolButton;
    saveButton->setObjectName(QStringLiteral("cropSave"));
    saveButton->setAutoRaise(true);
    saveButton->setCursor(Qt::PointingHandCursor);
    saveButton->setToolTip(S::common_save());
    saveButton->setIconSize(QSize(24, 24));
    saveButton->setIcon(QIcon(SvgPicture::render(QStringLiteral("assets/icons/ic_check.svg"), QSize(24, 24),
                                                 devicePixelRatioF(), QColor(Qt::white))));
    saveButton->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 8px; }"));
    connect(saveButton, &QToolButton::clicked, this, [this] { save(); });
    m_save = saveButton;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ZVAppBar({.title = QString(),
                                    .leading = cancelText,
                                    .actions = {saveButton},
                                    .backgroundColor = QColor(Qt::black),
                                    .iconColor = QColor(Qt::white),
                                    .withDivider = false},
                                   this));

    auto* body = new QWidget(this);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    // The check avoids a division by zero; the view itself turns an aspect of zero or less into 1.
    // An unreadable file gives a null image, so the page still opens, black, and saving reports
    // the failure.
    m_view = new CropView(readForView(path), height > 0 ? double(width) / height : 1.0, body);
    grid->addWidget(m_view, 0, 0);
    m_tips = new PlainLabel(S::crop_image_tips(), body);
    m_tips->setObjectName(QStringLiteral("cropTips"));
    m_tips->setAlignment(Qt::AlignCenter);
    m_tips->setWordWrap(true);
    // The tips share the grid cell with the crop view and lie on top of it, so without this they
    // would swallow drags and wheel turns over the text.
    m_tips->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tips->setStyleSheet(QStringLiteral("QLabel { color: white; font-size: 11pt; padding: 0 16px 24px 16px; }"));
    grid->addWidget(m_tips, 0, 0, Qt::AlignBottom | Qt::AlignHCenter);
    layout->addWidget(body, 1);
    // Lets the + and − keys work at once, without a click on the view first.
    m_view->setFocus();
}

// Asks for a picture large enough that the chosen part alone has the wanted size. For a wanted 300
// by 300 and the middle half of a 1000 by 500 image, the scale is 1, the sample becomes 600 by 300
// and the cut 300 by 300. At zoom 2 the scale is 0.5 and 600 by 600 is asked for; sampling never
// enlarges, so the cut is only 250 by 250.
std::optional<QString> ImageCropPage::cropToFile()
{
    QString error;
    std::optional<QString> result;
    const std::optional<QRectF> area = m_view->area();
    const double scale = m_view->scale();
    if (!area || scale <= 0) {
        error = QStringLiteral("no crop area");
    } else {
        // Halves away from zero: the values are positive, so lround does it.
        const int preferredWidth = int(std::lround(m_wanted.width() / scale));
        const int preferredHeight = int(std::lround(m_wanted.height() / scale));
        const QImage sampled = ImageCropper::sample(m_path, preferredWidth, preferredHeight, &error);
        // Cutting is skipped for a null sample, so the reader's own error text reaches the report
        // and is not overwritten by the cutter's.
        const QImage cut = sampled.isNull() ? QImage() : ImageCropper::cut(sampled, *area, &error);
        if (!cut.isNull())
            result = ImageCropper::writeNewFile(cut, &error);
    }
    // Each failed step ends here with `error` filled in, so one failure gives one report and one
    // toast.
    if (!result) {
        qWarning().noquote() << "CropImage Error:" << error;
        CrashKitHandler::uploadCrash(QStringLiteral("CropImage Error:") + error);
        toast(S::crop_image_failed());
    }
    return result;
}

void ImageCropPage::save()
{
    if (const std::optional<QString> file = cropToFile())
        PageNavigator::maybePop(this, *file);
}

void ImageCropPage::cancel()
{
    PageNavigator::maybePop(this);
}

void ImageCropPage::keyPressEvent(QKeyEvent* event)
{
    // The crop view has the focus, but it passes keys it does not use to the base class, which
    // lets them travel up to this page.
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    BasePage::keyPressEvent(event);
}

} // namespace zv
