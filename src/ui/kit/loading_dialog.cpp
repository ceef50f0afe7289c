#include "ui/kit/loading_dialog.h"

#include "ui/kit/activity_indicator.h"
#include "ui/kit/corner_radii.h"
#include "ui/theme/theme_helper.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

namespace zv {

namespace {

class LoadingBox final : public QWidget
{
public:
    explicit LoadingBox(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(100, 100);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new ActivityIndicator(36, QColor(), this), 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(CornerRadii::all(8).path(QRectF(rect())), ThemeHelper::currentTheme().cardColor);
    }
};

} // namespace

LoadingDialog::LoadingDialog(bool cancelOnTouchOutSide, std::function<void()> onCancel, QWidget* parent)
    : ModalOverlay(false, parent), m_cancelOnTouch(cancelOnTouchOutSide), m_onCancel(std::move(onCancel))
{
    setObjectName(QStringLiteral("LoadingDialog"));
    m_box = new LoadingBox(this);
}

void LoadingDialog::placeContent()
{
    m_box->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, m_box->size(), rect()));
}

QRect LoadingDialog::contentGeometry() const
{
    return rect();
}

void LoadingDialog::cancel()
{
    if (!m_cancelOnTouch || isClosed())
        return;
    close();
    if (m_onCancel)
        m_onCancel();
}

void LoadingDialog::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    cancel();
}

void LoadingDialog::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    if (event->key() == Qt::Key_Escape)
        cancel();
}

} // namespace zv
