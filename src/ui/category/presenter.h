#pragma once

#include "ui/category/base_presenter.h"

namespace zv {

/// The step between the local reads and writes of `BasePresenter` and the
/// server work of `ManagePresenter`; screens that only read the tree may
/// hold one of these.
class Presenter : public BasePresenter
{
public:
    Presenter() = default;
    ~Presenter() override = default;
    Presenter(const Presenter&) = default;
    Presenter& operator=(const Presenter&) = default;
};

} // namespace zv
