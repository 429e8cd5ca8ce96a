#pragma once
// The program's one way of reporting unexpected failures: the six error
// globals, the trap that the front end installs, and the guard that turns a
// thrown RunError into a filled-in report.
#include <cstdint>
#include <exception>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

// One set per thread: a worker's failure never mixes with the window's.
extern thread_local std::string gstrErrModule;
extern thread_local std::string gstrErrProcedure;
extern thread_local std::int32_t glngErrLocation;
extern thread_local std::int32_t glngErrNumber;
extern thread_local std::string gstrErrDescription;
extern thread_local std::string gstrErrData;

/// Hands the filled error globals to whatever the front end installed.
void gsErrorTrap();

namespace platform {

/// Failure numbers, kept to the classic run-time codes the report shows.
enum ErrorNumber : std::int32_t {
    kInvalidCall = 5,
    kOverflow = 6,
    kOutOfMemory = 7,
    kSubscriptOutOfRange = 9,
    kBadFileName = 52,
    kFileNotFound = 53,
    kInputPastEnd = 62,
    kPathFileAccess = 75,
    kPathNotFound = 76,
};

/// An unexpected failure; thrown by core code and caught by the procedure
/// that owns the error handling (see guarded()).
class RunError : public std::runtime_error {
public:
    RunError(std::int32_t number, const std::string& description)
        : std::runtime_error(description), m_number(number) {}
    std::int32_t number() const noexcept { return m_number; }

private:
    std::int32_t m_number;
};

[[noreturn]] void throwRunError(std::int32_t number, const std::string& description);

/// The front end decides what the trap does (dialog, stderr + exit, capture).
using TrapHandler = std::function<void()>;
void setErrorTrapHandler(TrapHandler handler);
/// The handler installed now (empty when none), so a caller can put it back.
TrapHandler errorTrapHandler();

/// Fills the globals for a failure in module/procedure and calls the trap.
void reportFailure(const char* module, const char* procedure, std::int32_t number,
                   const std::string& description);
/// Same, for whatever exception is currently being handled.
void reportCurrentException(const char* module, const char* procedure);

/// Makes an exception that nothing catches (std::terminate) go to the trap
/// under module, then end the program with status 3, instead of an abort.
void reportUncaughtExceptions(const char* module);

/// Runs body; on any exception reports it under module/procedure and returns
/// fallback, as the error convention asks of a procedure with error handling.
template <class T, class F>
T guarded(const char* module, const char* procedure, T fallback, F&& body)
{
    try {
        return body();
    } catch (...) {
        reportCurrentException(module, procedure);
    }
    return fallback;
}

template <class F>
void guardedVoid(const char* module, const char* procedure, F&& body)
{
    try {
        body();
    } catch (...) {
        reportCurrentException(module, procedure);
    }
}

} // namespace platform
