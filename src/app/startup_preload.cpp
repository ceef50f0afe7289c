#include "app/startup_preload.h"

#include "core/encrypt.h"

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

void StartupPreload::start()
{
    if (loader().joinable())
        return;
    loader() = std::thread([] {
        // The ciphers first: the account is decrypted a few milliseconds
        // into start-up, the fonts only wanted when the window is built.
        Encrypt::warmUp();
        // FcInit loads the configuration at most once per process; a call
        // that comes later, Qt's included, finds it loaded.
        FcInit();
    });
}

void StartupPreload::wait()
{
    if (loader().joinable())
        loader().join();
}

} // namespace zv
