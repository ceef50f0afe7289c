#pragma once

#include <QImage>
#include <QWidget>
#include <memory>
#include <optional>

class QLabel;
class QToolButton;

namespace zv {

class ElidedLabel;
class HomePageDataList;

/// The month header card of the phone month list: the balance of the home
/// month, its income and spending, and the current book's cover behind them.
/// A signed-in user gets a pill with the book's name that opens the book
/// list. The book editor shows the card as a cover preview (background only)
/// and changes the cover through `setCover`.
class MainHeaderWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainHeaderWidget)

public:
    static constexpr double kAspect = 347.0 / 140.0;
    static constexpr int kTopMargin = 12;
    static constexpr int kCorner = 12;
    static constexpr int kDecodeWidth = 1000;

    explicit MainHeaderWidget(std::shared_ptr<const HomePageDataList> dataList,
                              std::optional<QString> initCover = std::nullopt, bool isPreview = false,
                              QWidget* parent = nullptr);
    ~MainHeaderWidget() override;

    /// A new list shows its totals at once.
    void setDataList(std::shared_ptr<const HomePageDataList> dataList);
    /// Replaces the book's cover ("-" or "--" a plain card; none the book's
    /// own) and rebuilds at once.
    void setCover(std::optional<QString> cover);
    std::optional<QString> cover() const { return m_cover; }

    /// The default cover while signed out, else the set cover, else the
    /// current book's.
    QString coverInForce() const;
    bool hasPicture() const;
    bool isPreview() const { return m_preview; }

    QString balanceText() const;
    QString bottomLineText() const;
    /// The book pill; none while signed out or in the preview.
    QToolButton* bookButton() const { return m_bookButton; }
    QLabel* balanceLabel() const { return m_balance; }
    ElidedLabel* bottomLabel() const { return m_bottom; }
    /// The colour of the texts: white over a picture, else the theme's.
    QColor textColor() const;
    int builds() const { return m_builds; }

    /// Where the card is drawn: the whole width up to a readable column
    /// (a wide window's list keeps it that wide, centred), below the top margin.
    QRect cardRect() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void loadCover();

    std::shared_ptr<const HomePageDataList> m_data;
    std::optional<QString> m_cover;
    bool m_preview;
    QWidget* m_content = nullptr;
    QLabel* m_balance = nullptr;
    ElidedLabel* m_bottom = nullptr;
    QToolButton* m_bookButton = nullptr;
    QString m_imageUrl;
    QImage m_image;
    int m_builds = 0;
};

} // namespace zv
