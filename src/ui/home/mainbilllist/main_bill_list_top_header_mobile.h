#pragma once

#include <QWidget>
#include <memory>

namespace zv {

class HomePageDataList;
class MainHeaderWidget;

/// The month header card at the top of the phone month list; a tap on it
/// (outside the book pill) opens the statistics of the list's month.
class MainBillListTopHeaderMobile final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainBillListTopHeaderMobile)

public:
    explicit MainBillListTopHeaderMobile(std::shared_ptr<const HomePageDataList> dataList,
                                         QWidget* parent = nullptr);

    MainHeaderWidget* card() const { return m_card; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::shared_ptr<const HomePageDataList> m_data;
    MainHeaderWidget* m_card;
};

} // namespace zv
