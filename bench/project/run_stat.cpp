// Runs a command and reports its wall time, peak resident memory and exit status,
// read from the kernel's accounting of the child rather than from a shell's timer.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// Runs in the child between fork and exec. On failure it leaves through _exit, so stdio buffers
// copied from the parent are not written twice.
void redirect(const char* path, int fd) {
  int f = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (f < 0 || ::dup2(f, fd) < 0) {
    std::perror(path);
    ::_exit(127);
  }
  ::close(f);
}

double now() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
  const char* cwd = nullptr;
  const char* out = nullptr;
  const char* err = nullptr;
  int i = 1;
  for (; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--") {
      ++i;
      break;
    }
    // An option needs a value after it, so a last lone argument is taken as the program. The first
    // unknown word also ends the options, which makes "--" optional.
    if (i + 1 >= argc) break;
    if (a == "--cwd") cwd = argv[++i];
    else if (a == "--out") out = argv[++i];
    else if (a == "--err") err = argv[++i];
    else break;
  }
  if (i >= argc) {
    std::fprintf(stderr, "usage: langexport_runstat [--cwd DIR] [--out FILE] [--err FILE] -- PROGRAM [ARGS...]\n");
    return 2;
  }
  // Taken before the fork, so the wall time includes creating the process and loading the program.
  double start = now();
  pid_t pid = ::fork();
  if (pid < 0) {
    std::perror("fork");
    return 2;
  }
  if (pid == 0) {
    // Redirecting before chdir keeps relative output paths relative to the caller's directory, not
    // to the one given by --cwd.
    if (out) redirect(out, 1);
    if (err) redirect(err, 2);
    if (cwd && ::chdir(cwd) != 0) {
      std::perror(cwd);
      ::_exit(127);
    }
    ::execvp(argv[i], argv + i);
    // Reached only when execvp fails, since on success it does not return.
    std::perror(argv[i]);
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) < 0) {
    std::perror("wait4");
    return 2;
  }
  double wall = now() - start;
  // A child killed by a signal is reported the way shells do: signal 9 gives 137.
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  double user = static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec) * 1e-6;
  double sys = static_cast<double>(usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_stime.tv_usec) * 1e-6;
  // ru_maxrss is in KiB on Linux.
  std::printf("wall_s=%.6f user_s=%.6f sys_s=%.6f maxrss_kb=%ld minflt=%ld status=%d\n", wall, user, sys,
              usage.ru_maxrss, usage.ru_minflt, code);
  // The child's own result appears only in the printed status; this program returns 0 once the
  // measurement worked.
  return 0;
}
