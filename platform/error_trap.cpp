#include "error_trap.hpp"

#include <utility>

std::string gstrErrModule;
std::string gstrErrProcedure;
std::int32_t glngErrLocation = 0;
std::int32_t glngErrNumber = 0;
std::string gstrErrDescription;
std::string gstrErrData;

namespace platform {
namespace {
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
} // namespace platform

void gsErrorTrap()
{
    if (const auto& handler = platform::trapHandler())
        handler();
}
