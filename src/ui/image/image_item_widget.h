#pragma once

#include "net/upload/file_item.h"

#include <QImage>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QLabel;

namespace zv {

class ActivityIndicator;

/// One thumbnail of an image panel: the picked file while it has one, else
/// the stored image through the network-image cache, else the text "Error"
/// (a failed upload after its clean-up). Over it a remove mark in the top
/// right and, while a picked image waits or uploads, a white spinner.
/// Pictures are decoded at the thumbnail's pixel width. A file that cannot
/// be decoded here (HEIC, HEIF) shows a plain placeholder.
///
/// It keeps the status it last showed and rebuilds only when a report
/// brings another one (`refreshState`).
class ImageItemWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImageItemWidget)

public:
    enum class Content
    {
        LocalFile,
        Placeholder,
        NetworkImage,
        Error,
    };

    struct Params
    {
        FileItemPtr item;
        std::function<void(const FileItemPtr&)> onRemove{};
        std::function<void(const FileItemPtr&)> onTap{};
        /// 0 or less leaves the size free.
        double width = 0;
        double height = 0;
        int corner = 16;
    };

    static constexpr int kRemoveSize = 24;
    static constexpr int kSpinnerSize = 16;

    explicit ImageItemWidget(Params params, QWidget* parent = nullptr);

    const FileItemPtr& item() const { return m_params.item; }
    /// Rebuilds when the status differs from the one shown; progress alone changes nothing.
    void refreshState(int status, double percent);

    int shownStatus() const { return m_status; }
    Content content() const { return m_content; }
    bool showsSpinner() const;
    /// How often the content was built (tests).
    int buildCount() const { return m_builds; }
    QAbstractButton* removeButton() const { return m_remove; }
    /// The decoded picture, null while none shows.
    QImage picture() const { return m_picture; }
    /// Whether the network picture could not be had (drawn as a broken image).
    bool networkFailed() const { return m_networkFailed; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    int decodeWidth() const;
    void loadNetworkImage(const QString& url);

    Params m_params;
    int m_status;
    int m_builds = 0;
    Content m_content = Content::Error;
    QImage m_picture;
    bool m_networkFailed = false;
    QString m_loadedPath;
    QAbstractButton* m_remove = nullptr;
    ActivityIndicator* m_spinner = nullptr;
    QLabel* m_error = nullptr;
};

} // namespace zv
