/*
 * Runs the body and turns an escaping std::exception into a fatal exit; other exception types pass
 * through.
 */
#include "game/app/FatalGuard.h"

#include "commonlib/base/FatalError.h"

#include <exception>

void runGuarded(const std::function<void()>& body) {
    try {
        body();
    } catch (const std::exception& e) {
        QZCommonLib::endProcessOnFatalError("Corvantis", e.what(), true);
    }
}
