#pragma once
// Runs a program the way a person would from a terminal, but without a shell:
// the arguments go to it as they are, its output (stdout and stderr) to a file.
#include <filesystem>
#include <string>
#include <vector>

namespace test {

// args[0] is the program's path. Each "NAME=value" of `environment` replaces
// or adds that variable in the test's own environment. Returns the exit
// status, or -1 when the program could not be started or did not exit.
int runProgram(const std::vector<std::string>& args, const std::vector<std::string>& environment,
               const std::filesystem::path& outputFile);

// The same, without waiting: the program's PID (or -1), for waitProgram.
int startProgram(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                 const std::filesystem::path& outputFile);
// Waits for a program that startProgram started; its exit status, or -1.
int waitProgram(int pid);

}  // namespace test
