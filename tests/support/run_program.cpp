/*
 * Starts a child process with posix_spawn and collects its exit status. startProgram builds the
 * argument and environment arrays and sends both output streams to one file; waitProgram reaps the
 * PID it returns. runProgram is the two in a row, and -1 stands for failure throughout.
 */
#include "tests/support/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace test {

int runProgram(const std::vector<std::string>& args, const std::vector<std::string>& environment,
               const std::filesystem::path& outputFile) {
  const int pid = startProgram(args, environment, outputFile);
  return pid < 0 ? -1 : waitProgram(pid);
}

int startProgram(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                 const std::filesystem::path& outputFile) {
  if (args.empty()) return -1;
  std::vector<char*> argv;
  // The pointers refer to the caller's strings, which stay alive until posix_spawn has returned.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    // Names are compared whole, up to the '=': an override "PATH=/x" drops the inherited PATH
    // entry but keeps PATH_EXTRA.
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const auto& override : environment)
      if (override.substr(0, override.find('=')) == name) replaced = true;
    if (!replaced) env.push_back(entry);
  }
  for (const auto& override : environment) env.push_back(override);
  std::vector<char*> envp;
  // Taken only once env is complete, since a later push_back could move the strings and leave
  // these pointers dangling.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Must follow the open: stderr becomes a duplicate of the new stdout, so both share one file
  // position and don't overwrite each other.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

int waitProgram(int pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  // A program ended by a signal has no exit status and gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace test
