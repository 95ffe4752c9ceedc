// zqhost run as a user runs it, in a folder of its own: a child process
// with its arguments, its standard input from a file and its output and
// errors kept in files there. POSIX only; ZQHOST, the path of the
// program, is defined where the test is built.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/files.h"

// zqhost started in `folder` with these arguments, standard input read
// from `input`, its output and errors kept in files there.
class Process {
 public:
  Process(const std::filesystem::path& folder, const std::vector<std::string>& args, const std::string& input = "",
          const char* output = "stdout", rlim_t fileSizeLimit = RLIM_INFINITY)
      : m_folder(folder) {
    writeFile(folder / "stdin", input);
    m_pid = fork();
    if (m_pid != 0) return;
    rlimit limit{fileSizeLimit, fileSizeLimit};
    if (chdir(folder.c_str()) != 0 || setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
    dup2(open("stdin", O_RDONLY), 0);
    dup2(open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    dup2(open("stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    std::vector<char*> argv = {const_cast<char*>(ZQHOST)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(ZQHOST, argv.data());
    _exit(127);
  }

  // The exit status, or 128 + the signal that ended it.
  int wait() {
    int status = 0;
    waitpid(m_pid, &status, 0);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  }
  void kill(int signal) { ::kill(m_pid, signal); }
  std::string out() const { return readBytes(m_folder / "stdout"); }
  std::string err() const { return readBytes(m_folder / "stderr"); }

 private:
  std::filesystem::path m_folder;
  pid_t m_pid;
};
