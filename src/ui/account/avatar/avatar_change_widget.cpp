/*
 * Shows the user's avatar and replaces it by a random picture or an uploaded photo. Both ways end
 * in setAvatar, which stores the address, rebuilds the content and then tells the owner. The photo
 * way is a chain of coroutines: startPhotoUpload deals with the tips, chooseImage picks a file,
 * and processImage crops, uploads and cleans up. The widget can be destroyed while one of them
 * waits, so they hold a QPointer and test it before touching members again.
 */
#include "ui/account/avatar/avatar_change_widget.h"

#include "core/deployment_config.h"
#include "core/shared_functions.h"
#include "core/toast.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/api/common_api.h"
#include "net/catcher/start_task.h"
#include "net/storage/object_storage_client.h"
#include "ui/account/avatar/random_avatar_generator.h"
#include "ui/image/image_file_picker.h"
#include "ui/image/image_panel_state.h"
#include "ui/image/permission_helper.h"
#include "ui/image/upload_image_tips_sheet.h"
#include "ui/imagecrop/image_crop_page.h"
#include "ui/kit/circle_image.h"
#include "ui/kit/display/svg_picture.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/outside_link.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/show_sheet.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kCircleSize = 80;

QString creditUrl()
{
    return DeploymentConfig::value(QStringLiteral("avatar_credit_url"),
                                   QStringLiteral("https://www.zelvik.com/avatar-credits"));
}

QString creditName()
{
    return DeploymentConfig::value(QStringLiteral("avatar_credit_name"), QStringLiteral("Zelvik Art"));
}

QToolButton* chip(const QString& icon, const QString& name, QWidget* parent)
{
    const ThemeData& t = ThemeHelper::currentTheme();
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(20, 20));
    // Used for the first drawing and again by the watcher, so it asks for the current theme on
    // each run rather than capturing a colour.
    const auto paintIcon = [button, icon] {
        button->setIcon(QIcon(SvgPicture::render(icon, QSize(20, 20), button->devicePixelRatioF(),
                                                 ThemeHelper::currentTheme().bodyLarge.color)));
    };
    paintIcon();
    // The picture is drawn in the text colour of the theme it was made in.
    new ThemeChangeWatcher(button, paintIcon);
    button->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 15px;"
                                         " padding: 4px 14px; background: transparent; }")
                              .arg(t.dividerColor.name(QColor::HexArgb)));
    return button;
}

} // namespace

// m_collapsed reads m_options, not the parameter, which has been moved from by then. This relies
// on m_options being declared before m_collapsed.
AvatarChangeWidget::AvatarChangeWidget(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_collapsed(m_options.startCollapsed)
{
    setObjectName(QStringLiteral("AvatarChangeWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_options.avatar && !m_options.avatar->isEmpty()) {
        m_current = *m_options.avatar;
    } else {
        // The owner always holds an avatar: a random one from the start.
        m_current = RandomAvatarGenerator::getRandomImageKey();
        // Runs inside the constructor, so the owner's callback must not use a pointer to this
        // widget that is assigned from the finished construction.
        if (m_options.onChanged)
            m_options.onChanged(m_current);
    }
    rebuild();
}

// Replaces the whole content instead of updating it, for the state held in m_current, m_collapsed
// and m_options. The old content is deleted later, not at once, because a chip inside it may be
// the sender of the click that led here. It leaves the layout and is hidden first, so old and new
// content are not shown together meanwhile.
void AvatarChangeWidget::rebuild()
{
    if (m_content) {
        layout()->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    // The chips exist in the open state with change buttons alone; in other states their accessors
    // return null rather than a chip about to be deleted.
    m_randomChip = nullptr;
    m_photoChip = nullptr;
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const QColor background = ThemeHelper::currentTheme().scaffoldBackground;
    // Made without a parent; each branch below gives it one, as the collapsed state needs it under
    // the badge in a fixed square.
    m_circle = new CircleImage(kCircleSize, background, m_current, QColor(), CircleImageOptions{.avatar = true});
    m_circle->setObjectName(QStringLiteral("avatarCircle"));
    m_circle->setFixedSize(kCircleSize, kCircleSize);
    m_circle->setCursor(Qt::PointingHandCursor);
    m_circle->installEventFilter(this);
    if (m_options.startCollapsed && m_collapsed) {
        auto* square = new QWidget(m_content);
        square->setObjectName(QStringLiteral("avatarCollapsed"));
        square->setFixedSize(kCircleSize, kCircleSize);
        m_circle->setParent(square);
        m_circle->move(0, 0);
        auto* badge = new QLabel(square);
        badge->setObjectName(QStringLiteral("avatarEditBadge"));
        badge->setFixedSize(24, 24);
        badge->setAlignment(Qt::AlignCenter);
        badge->setPixmap(SvgPicture::render(QStringLiteral("assets/icons/ic_edit.svg"), QSize(16, 16),
                                            devicePixelRatioF(), QColor(Qt::white)));
        badge->setStyleSheet(QStringLiteral("QLabel { background: black; border-radius: 12px; }"));
        // Puts the badge in the lower right corner: 80 - 24 = 56 on both axes.
        badge->move(kCircleSize - 24, kCircleSize - 24);
        // The badge covers part of the circle; clicks on it must reach the circle, whose events
        // the filter watches.
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(square, 0, Qt::AlignHCenter);
    } else {
        m_circle->setParent(m_content);
        column->addWidget(m_circle, 0, Qt::AlignHCenter);
        if (m_options.showChangeButtons) {
            auto* row = new QHBoxLayout;
            row->setSpacing(8);
            row->addStretch(1);
            QToolButton* random = chip(QStringLiteral("assets/icons/ic_refresh.svg"), QStringLiteral("avatarRandom"),
                                       m_content);
            connect(random, &QToolButton::clicked, this, [this] { randomAvatar(); });
            QToolButton* photo = chip(QStringLiteral("assets/icons/ic_camera.svg"), QStringLiteral("avatarPhoto"),
                                      m_content);
            connect(photo, &QToolButton::clicked, this, [this] { startTask(startPhotoUpload()); });
            row->addWidget(random);
            row->addWidget(photo);
            row->addStretch(1);
            column->addLayout(row);
            m_randomChip = random;
            m_photoChip = photo;
        }
    }
    layout()->addWidget(m_content);
}

bool AvatarChangeWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_circle && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A release outside the circle's rectangle is no tap, so the user can drag off the picture
        // to cancel.
        if (mouse->button() == Qt::LeftButton && m_circle->rect().contains(mouse->position().toPoint())) {
            // Rebuilt from the event loop: the circle receiving this event goes.
            QMetaObject::invokeMethod(this, [this] { tapPicture(); }, Qt::QueuedConnection);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// With startCollapsed and change buttons, taps open and close in turn. With startCollapsed alone
// the first tap opens, and each later one draws a random avatar, since nothing sets m_collapsed
// again.
void AvatarChangeWidget::tapPicture()
{
    if (m_options.startCollapsed && m_collapsed) {
        m_collapsed = false;
        rebuild();
        return;
    }
    if (m_options.showChangeButtons) {
        m_collapsed = !m_collapsed;
        rebuild();
        return;
    }
    randomAvatar();
}

void AvatarChangeWidget::setAvatar(const QString& address)
{
    // Stored before the rebuild, which creates the circle from m_current. The owner is told last,
    // when the widget already shows the new picture.
    m_current = address;
    rebuild();
    if (m_options.onChanged)
        m_options.onChanged(m_current);
}

QWidget* AvatarChangeWidget::buildCreditBlock()
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* tips = new PlainLabel(S::random_avatar_change_tips(), block);
    tips->setWordWrap(true);
    column->addWidget(tips);
    auto* credit = new QLabel(block);
    credit->setObjectName(QStringLiteral("avatarCredit"));
    credit->setWordWrap(true);
    credit->setTextFormat(Qt::RichText);
    // The address and the name come from the deployment's configuration and the rest from
    // translations, so each part is escaped before it joins the rich text; a "&" or "<" then shows
    // as itself.
    credit->setText(S::random_avatar_change_author_prefix().toHtmlEscaped() + QStringLiteral(" <a href=\"") +
                    creditUrl().toHtmlEscaped() + QStringLiteral("\">") + creditName().toHtmlEscaped() +
                    QStringLiteral("</a>") + S::random_avatar_change_author_suffix().toHtmlEscaped());
    // With external links opened by the label itself, linkActivated would not be emitted and the
    // handler below would not run.
    credit->setOpenExternalLinks(false);
    connect(credit, &QLabel::linkActivated, credit,
            [credit](const QString& link) { OutsideLink::open(credit, link, false); });
    applyTextStyle(credit, ThemeHelper::currentTheme().bodyMedium);
    column->addWidget(credit);
    return block;
}

// With confirmRandom the first call opens the dialog, and the avatar changes when the user
// confirms. Later calls draw at once, whatever the answer was.
void AvatarChangeWidget::randomAvatar()
{
    if (!m_options.confirmRandom || m_randomConfirmShown) {
        setAvatar(RandomAvatarGenerator::getRandomImageKey());
        return;
    }
    // Set before the dialog: a cancelled confirmation is not asked again.
    m_randomConfirmShown = true;
    // The callback may run after this widget is gone; the pointer is null then and the answer is
    // dropped.
    QPointer<AvatarChangeWidget> self(this);
    openDialogReact(this, S::common_tips(), QString(),
                    {.barrierDismissible = false,
                     .confirmCallback =
                         [self] {
                             if (self)
                                 self->setAvatar(RandomAvatarGenerator::getRandomImageKey());
                         },
                     .messageWidget = buildCreditBlock(),
                     .themeColor = ThemeHelper::currentTheme().scheme.error});
}

QCoro::Task<void> AvatarChangeWidget::startPhotoUpload()
{
    // A further tap during an upload does nothing.
    if (m_uploading)
        co_return;
    if (!isExpired(kUploadTipsKey, kUploadTipsIntervalMs)) {
        co_await chooseImage();
        co_return;
    }
    QPointer<AvatarChangeWidget> self(this);
    // This coroutine ends once the sheet is open. The picking goes on as a task of its own from
    // the confirm callback, so dismissing the sheet without confirming picks no image.
    openSheet(this, [self](QWidget*) -> QWidget* {
        return new UploadImageTipsSheet([self] {
            // Confirming the rules counts as having seen them for ten days.
            recordExpire(kUploadTipsKey);
            if (self)
                startTask(self->chooseImage());
        });
    });
}

QCoro::Task<void> AvatarChangeWidget::chooseImage()
{
    QPointer<AvatarChangeWidget> self(this);
    const FilePickResult picked =
        co_await ImageFilePicker::instance().pickFiles(this, QStringLiteral("images"), ImagePanelState::kImageExtensions);
    // The first test after the wait, since even reading the members of a destroyed widget would be
    // invalid.
    if (!self)
        co_return;
    if (picked.error) {
        qWarning().noquote() << "Avatar: the image picker failed:" << *picked.error;
        onNoImagePermission(picked.error);
        co_return;
    }
    // Nothing picked: the avatar stays as it is, without a message.
    if (picked.paths.isEmpty())
        co_return;
    co_await processImage(picked.paths.first());
}

// The path is taken by value so that the coroutine's frame holds its own copy across the waits.
// From the crop result on, this method owns the cropped file and must remove it on each way out.
QCoro::Task<void> AvatarChangeWidget::processImage(QString path)
{
    QPointer<AvatarChangeWidget> self(this);
    PageNavigator* navigator = PageNavigator::of(this);
    if (!navigator)
        co_return;
    const QVariant cropped =
        co_await navigator->pushForResult(BasePage::create<ImageCropPage>(path, kPhotoSize, kPhotoSize));
    const QString file = cropped.toString();
    // An empty name means there is no cropped picture. If there is one but the widget has gone,
    // the file is deleted here, as the upload below will not be reached.
    if (!self || file.isEmpty()) {
        if (!file.isEmpty())
            QFile::remove(file);
        co_return;
    }
    // Raised after the crop page, so leaving that page without a result needs no reset.
    m_uploading = true;
    toast(S::avatar_uploading());
    // Stays empty if the token, the upload or the address assembly fails; the avatar then remains
    // unchanged.
    std::optional<QString> address;
    const APIResult token =
        co_await CommonAPI().getUploadToken(AccountManager::instance().userId(), CommonAPI::kUploadCoverOrAvatar);
    if (token.isSuccess() && !token.dataAs<QString>().isEmpty()) {
        const auto logProgress = [](double fraction) { qDebug() << "Avatar upload:" << fraction; };
        const ObjectPutResult put = co_await ObjectStorageClient::instance().putFile(
            file, _generateUploadFileKey(), token.dataAs<QString>(), logProgress);
        if (put.isSuccess())
            address = RandomAvatarGenerator::assembleUploadUserAvatar(*put.key);
        else
            qWarning().noquote() << "Avatar: the upload failed:" << put.error;
    }
    // The cropped copy is only a carrier for the upload; it never stays behind.
    QFile::remove(file);
    if (!self)
        co_return;
    // Cleared after success and failure alike, and before setAvatar, so an owner asking
    // isUploading from its callback gets false.
    m_uploading = false;
    if (address)
        setAvatar(*address);
}

} // namespace zv
