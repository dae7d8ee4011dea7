// korvane-manpage: writes a program's manual page from its own --help, at build time.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "HelpToMan.h"

// The spawned program gets this process's environment through this pointer.
extern char** environ;

namespace {

// What the program prints on stdout for the arguments; a failed run is an error, so that a
// broken help never turns into a quietly empty page.
std::string outputOf(const std::string& program, const std::vector<std::string>& args) {
  // The argument strings are copied so that non-const char pointers can be handed to posix_spawn;
  // `words` must stay unchanged while `argv` points into it.
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  // The argument list must end with a null pointer.
  argv.push_back(nullptr);

  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) throw std::runtime_error("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child, stdout becomes the pipe's write end, and its copy of the read end is closed.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  pid_t pid = 0;
  // posix_spawn does not search PATH, so `program` must be a path to the built file.
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  std::string output;
  if (failed == 0) {
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, n);
  }
  ::close(pipeEnds[0]);
  int status = 0;
  // A spawn failure, a signal death or a nonzero exit status all throw, even if some output was
  // read.
  if (failed != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    throw std::runtime_error(program + " did not print its help");
  return output;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Writes a program's manual page from its own --help", "korvane-manpage"};
  std::string program;
  std::string output;
  korvane::manpage::PageHeader header;
  // The section is set before the option is added, so "1" shows as the default in this tool's own
  // help.
  header.section = "1";
  app.add_option("--program", program, "the built program")->required();
  app.add_option("--name", header.name, "the name it is typed by")->required();
  app.add_option("--summary", header.summary, "the line after the name")->required();
  app.add_option("--source", header.source, "product and version, as \"Korvane 1.1\"")->required();
  app.add_option("--section", header.section, "manual section")->capture_default_str();
  app.add_option("--output", output, "the page to write")->required();
  CLI11_PARSE(app, argc, argv);

  try {
    const std::string page =
        korvane::manpage::helpToMan(header, [&program](std::vector<std::string> path) {
          // The path is taken by value, so "--help" is appended to a copy; for example {"run"}
          // runs `program run --help`.
          path.push_back("--help");
          return outputOf(program, path);
        });
    std::ofstream(output, std::ios::binary) << page;
  } catch (const std::exception& e) {
    // Failures from reading any help text end here with status 1; bad options have already
    // returned through CLI11_PARSE.
    std::fprintf(stderr, "korvane-manpage: %s\n", e.what());
    return 1;
  }
  return 0;
}
