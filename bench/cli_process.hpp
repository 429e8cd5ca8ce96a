#pragma once
// Running a command as a process of its own and reading what it cost, for
// the benchmarks that time whole console commands: its peak memory
// (ru_maxrss of the child) and CPU time are its own.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

struct ChildCost {
    double peakBytes = 0;
    double cpuSeconds = 0;  // user + system: what the command itself cost, whatever else the machine runs
    int status = 0;         // exit status
};

/// Runs program with args in the environment env (output to /dev/null);
/// returns its peak resident memory, CPU time and exit status. Aborts the
/// benchmark run if it cannot start or ends with a status other than
/// expectedStatus.
inline ChildCost runProcess(const char* program, const std::vector<std::string>& args, std::vector<std::string> env,
                            int expectedStatus = 0)
{
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, program, &actions, nullptr, argv.data(), envp.data()) != 0) {
        std::fprintf(stderr, "cannot start %s\n", program);
        std::abort();
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != expectedStatus) {
        std::fprintf(stderr, "%s %s failed (status %d)\n", program, args.empty() ? "" : args.front().c_str(), status);
        std::abort();
    }
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return {static_cast<double>(usage.ru_maxrss) * 1024.0, seconds(usage.ru_utime) + seconds(usage.ru_stime),
            WEXITSTATUS(status)};
}

/// Times runs of one command as manual time; reports its peak memory in MB
/// and its mean CPU time in ms.
inline void timeProcess(benchmark::State& state, const char* program, const std::vector<std::string>& args,
                        const std::vector<std::string>& env, int expectedStatus = 0)
{
    double peak = 0, cpu = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const ChildCost cost = runProcess(program, args, env, expectedStatus);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        peak = std::max(peak, cost.peakBytes);
        cpu += cost.cpuSeconds;
    }
    state.counters["peak_rss_mb"] = peak / (1 << 20);
    state.counters["cpu_ms"] = cpu * 1000 / static_cast<double>(state.iterations());
}

} // namespace bench
