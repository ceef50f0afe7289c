#pragma once

#include <QWidget>
#include <optional>

class QLabel;

namespace zv {

/// The placeholder of an empty list: a picture, an optional bold title and a
/// hint in the hint colour, centred and only as tall as its content. With
/// neither title nor hint the hint is "No data". The texts take the colours
/// of a new theme at once.
class EmptyListHintWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmptyListHintWidget)

public:
    static constexpr int kDefaultImageHeight = 128;

    struct Options
    {
        std::optional<QString> title{};
        std::optional<QString> hint{};
        /// An svg picture among the application's assets.
        QString image = QStringLiteral("assets/icons/ic_empty_list.svg");
        int imageHeight = kDefaultImageHeight;
    };

    explicit EmptyListHintWidget(QWidget* parent = nullptr);
    explicit EmptyListHintWidget(Options options, QWidget* parent = nullptr);

    /// The title and hint shown; none when not shown.
    std::optional<QString> shownTitle() const;
    std::optional<QString> shownHint() const;
    /// The picture's box.
    QSize imageSize() const;

private:
    QLabel* m_image = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_hint = nullptr;
};

} // namespace zv
