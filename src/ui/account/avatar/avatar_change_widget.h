#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

namespace zv {

class CircleImage;

/// The avatar control of the account screens: the avatar in a circle of
/// radius 40, replaced by a random picture or by a photo of the user (cropped
/// to 720 x 720 and uploaded to object storage). It only reports each new
/// address through `onChanged`; storing it is the owner's business.
///
/// Collapsed (with `startCollapsed`): the circle with an edit badge; a tap
/// opens it. Open: a tap on the circle toggles back (with change buttons) or
/// draws a random avatar (without); the change buttons are a refresh chip
/// (random avatar, asked once with `confirmRandom`) and a camera chip (photo).
/// Without a start address it draws a random one and reports it at once.
class AvatarChangeWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AvatarChangeWidget)

public:
    struct Options
    {
        std::optional<QString> avatar{};
        bool showChangeButtons = false;
        bool startCollapsed = false;
        bool confirmRandom = false;
        std::function<void(const QString&)> onChanged{};
    };

    /// The per-user stamp of the upload tips sheet, stored when the user confirms it.
    static inline const QString kUploadTipsKey = QStringLiteral("show_upload_tips");
    static constexpr qint64 kUploadTipsIntervalMs = 864'000'000; // 10 days
    static constexpr int kPhotoSize = 720;

    explicit AvatarChangeWidget(Options options, QWidget* parent = nullptr);

    QString currentAvatar() const { return m_current; }
    bool isCollapsed() const { return m_collapsed; }
    bool isUploading() const { return m_uploading; }
    CircleImage* circle() const { return m_circle; }
    QAbstractButton* randomChip() const { return m_randomChip; }
    QAbstractButton* photoChip() const { return m_photoChip; }

    /// A tap on the picture (collapsed or open).
    void tapPicture();
    /// The refresh chip: a random avatar, after the confirmation when asked.
    void randomAvatar();
    /// The camera chip: tips (when due), picker, crop page, upload.
    QCoro::Task<void> startPhotoUpload();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void setAvatar(const QString& address);
    QWidget* buildCreditBlock();
    QCoro::Task<void> chooseImage();
    QCoro::Task<void> processImage(QString path);

    Options m_options;
    QString m_current;
    bool m_collapsed = false;
    bool m_randomConfirmShown = false;
    bool m_uploading = false;
    QWidget* m_content = nullptr;
    CircleImage* m_circle = nullptr;
    QAbstractButton* m_randomChip = nullptr;
    QAbstractButton* m_photoChip = nullptr;
};

} // namespace zv
