#pragma once

namespace zv {

/// Base of presenters: holds the view that the presenter reports to. The
/// view may be absent (never set, or detached by a view that is going), and
/// a presenter checks for it before every report.
template <typename View> class IPresenter
{
public:
    explicit IPresenter(View* view = nullptr) : m_view(view) {}
    virtual ~IPresenter() = default;

    View* view() const { return m_view; }
    void setView(View* view) { m_view = view; }
    /// The view is going: later results are dropped.
    void detachView() { m_view = nullptr; }

protected:
    IPresenter(const IPresenter&) = default;
    IPresenter& operator=(const IPresenter&) = default;

private:
    View* m_view;
};

} // namespace zv
