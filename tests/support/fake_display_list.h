#pragma once

#include "core/display_list.h"

namespace zv::test {

/// Displays chosen by the test; installs itself for its lifetime.
class FakeDisplayList final : public DisplayList
{
public:
    explicit FakeDisplayList(QList<DisplayInfo> displays = {}) : list(std::move(displays))
    {
        DisplayList::setInstance(this);
    }
    ~FakeDisplayList() override { DisplayList::setInstance(nullptr); }

    QList<DisplayInfo> displays() const override { return list; }

    QList<DisplayInfo> list;
};

} // namespace zv::test
