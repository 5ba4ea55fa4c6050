// Kills and reaps a forked child if a check fails while it still runs (kill tests).
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

namespace testing_support {

struct ChildGuard {
  pid_t pid;  // 0 once reaped by the test itself
  explicit ChildGuard(pid_t child) : pid(child) {}
  ChildGuard(const ChildGuard&) = delete;
  ChildGuard& operator=(const ChildGuard&) = delete;
  ~ChildGuard() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
};

}  // namespace testing_support
