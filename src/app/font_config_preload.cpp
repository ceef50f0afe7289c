#include "app/font_config_preload.h"

#include <fontconfig/fontconfig.h>

#include <thread>

namespace zv {

namespace {

// Never destroyed: a process that ends without waiting must not end in
// the destructor of a thread that was not joined.
std::thread& loader()
{
    static auto* thread = new std::thread;
    return *thread;
}

} // namespace

void FontConfigPreload::start()
{
    if (loader().joinable())
        return;
    // FcInit loads the configuration at most once per process; a call that
    // comes later, Qt's included, finds it loaded.
    loader() = std::thread([] { FcInit(); });
}

void FontConfigPreload::wait()
{
    if (loader().joinable())
        loader().join();
}

} // namespace zv
