/*
 * Holds the per-thread error globals, the single installed trap handler, and the routes that fill
 * the globals and call it. reportFailure sets number, description, module and procedure, leaving
 * location and data as the failing code set them, then calls gsErrorTrap. reportCurrentException
 * rethrows the active exception to map its type to a number and text, and the terminate hook does
 * the same for exceptions nothing caught before exiting.
 */
#include "error_trap.hpp"

#include <cstdlib>
#include <exception>
#include <utility>

#include "quiet_thread.hpp"

thread_local std::string gstrErrModule;
thread_local std::string gstrErrProcedure;
thread_local std::int32_t glngErrLocation = 0;
thread_local std::int32_t glngErrNumber = 0;
thread_local std::string gstrErrDescription;
thread_local std::string gstrErrData;

namespace platform {
namespace {
// The console's status for an unexpected failure; the trap normally ends the
// program itself before this is used.
constexpr int kExitAfterUncaught = 3;

// A function-local static exists before first use, whatever order other files' globals are
// initialized in.
TrapHandler& trapHandler()
{
    static TrapHandler handler;
    return handler;
}
} // namespace

void throwRunError(std::int32_t number, const std::string& description)
{
    throw RunError(number, description);
}

void setErrorTrapHandler(TrapHandler handler) { trapHandler() = std::move(handler); }

// Returned by value, so a caller can hold the old handler and reinstall it later.
TrapHandler errorTrapHandler() { return trapHandler(); }

void reportFailure(const char* module, const char* procedure, std::int32_t number,
                   const std::string& description)
{
    glngErrNumber = number;
    gstrErrDescription = description;
    gstrErrModule = module;
    gstrErrProcedure = procedure;
    gsErrorTrap();
}

// Only valid inside a catch block: the bare throw rethrows the exception being handled.
void reportCurrentException(const char* module, const char* procedure)
{
    try {
        throw;
    } catch (const RunError& e) {
        reportFailure(module, procedure, e.number(), e.what());
    } catch (const std::bad_alloc&) {
        reportFailure(module, procedure, kOutOfMemory, "Out of memory");
    } catch (const std::exception& e) {
        reportFailure(module, procedure, kInvalidCall, e.what());
    } catch (...) {
        reportFailure(module, procedure, kInvalidCall, "Unknown failure");
    }
}
void reportUncaughtExceptions(const char* module)
{
    // Static because the terminate lambda captures nothing; a later call replaces the module for
    // every thread.
    static const char* terminateModule = nullptr;
    terminateModule = module;
    std::set_terminate([] {
        if (std::current_exception())
            reportCurrentException(terminateModule, "terminate");
        else
            reportFailure(terminateModule, "terminate", kInvalidCall, "Unknown failure");
        // _Exit runs no atexit handlers or static destructors.
        std::_Exit(kExitAfterUncaught);
    });
}
} // namespace platform

void gsErrorTrap()
{
    // When the quiet thread takes the failure, no handler runs at all.
    if (platform::quiet_thread::absorbFailure())
        return;
    if (const auto& handler = platform::trapHandler())
        handler();
}
