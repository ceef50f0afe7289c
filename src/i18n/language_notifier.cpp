/*
 * Holds the process-wide notifier, built on the first call to instance().
 */
#include "i18n/language_notifier.h"

namespace zv {

LanguageNotifier& LanguageNotifier::instance()
{
    static LanguageNotifier notifier;
    return notifier;
}

} // namespace zv
