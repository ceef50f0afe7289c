#pragma once

#include <QWidget>
#include <functional>

class QSizeF;

namespace zv {

/// Holds a form centred at a share of its own width chosen by the window's
/// class: the full width on phones, 80 % (portrait) or 60 % (landscape) on
/// tablets, 60 % or 40 % on desktops. The form is built once.
class WidthResponsiveFrame final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WidthResponsiveFrame)

public:
    using Builder = std::function<QWidget*(QWidget* context)>;

    explicit WidthResponsiveFrame(const Builder& builder, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    /// The share of the width the form takes in a window of the given size.
    static double widthFactor(const QSizeF& window);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QWidget* m_content = nullptr;
};

} // namespace zv
