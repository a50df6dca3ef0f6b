#ifndef EXAMPLES_TEST_RUN_COMMAND_HPP
#define EXAMPLES_TEST_RUN_COMMAND_HPP

// Runs an example program through the shell, as a user runs it.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace examples_test {

struct run_t {
    std::string out;
    int status = -1; // the exit status; -1 when the program did not exit by itself
};

// `command` is quoted for the shell; `out` gets what it writes on the standard output.
inline run_t run_command(const std::string& command) {
    run_t run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace examples_test

#endif
