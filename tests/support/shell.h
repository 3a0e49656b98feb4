// Running a shell command line from a test and keeping what it printed.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace horde::test {

struct ShellOutcome {
  int code = -1;    // exit code; 128 + the signal when the command was killed
  std::string out;  // standard output (with the error output when the command says 2>&1)
};

inline ShellOutcome shell(const std::string& command) {
  ShellOutcome r;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

}  // namespace horde::test
