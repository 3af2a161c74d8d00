// SPDX-License-Identifier: MIT
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

namespace e2e {
namespace {

long now_ms() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

// A pseudo-terminal: [0] the side the harness reads, [1] the side the child writes to, with output
// processing off so "\n" is not turned into "\r\n".
bool open_terminal(int fds[2]) {
  int reader = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (reader < 0 || grantpt(reader) != 0 || unlockpt(reader) != 0) return false;
  const char* name = ptsname(reader);
  int writer = name ? open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
  termios t;
  if (writer < 0 || tcgetattr(writer, &t) != 0) return false;
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  if (tcsetattr(writer, TCSANOW, &t) != 0) return false;
  fds[0] = reader;
  fds[1] = writer;
  return true;
}

// The pipes (or terminal) between harness and child; [0] is each one's reading end.
struct ChildPipes {
  int in[2];
  int out[2];
  int err[2];
};

bool open_streams(const RunOptions& options, ChildPipes& s) {
  if (pipe2(s.in, O_CLOEXEC) != 0 || pipe2(s.err, O_CLOEXEC) != 0) return false;
  return options.stdout_terminal ? open_terminal(s.out) : pipe2(s.out, O_CLOEXEC) == 0;
}

// The runner from the environment; for a cross build, else the emulator it was built for.
const char* runner() {
  const char* r = std::getenv("STEAMHP_E2E_RUNNER");
  if (r != nullptr && *r != '\0') return r;
#ifdef STEAMHP_E2E_EMULATOR
  return STEAMHP_E2E_EMULATOR;
#else
  return nullptr;
#endif
}

// The program and its arguments, preceded by the runner's words when one is set.
std::vector<std::string> command_line(const std::string& program, const RunOptions& options) {
  std::vector<std::string> words;
  if (const char* prefix = runner()) {
    std::istringstream in(prefix);
    for (std::string word; in >> word;) words.push_back(word);
  }
  words.push_back(program);
  words.insert(words.end(), options.args.begin(), options.args.end());
  return words;
}

std::vector<std::string> environment(const RunOptions& options) {
  std::vector<std::string> env = {"PATH=/usr/bin:/bin", "LC_ALL=C"};
  env.insert(env.end(), options.env.begin(), options.env.end());
  return env;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> p;
  for (auto& t : texts) p.push_back(t.data());
  p.push_back(nullptr);
  return p;
}

// Puts `fd` on `target`, an inherited descriptor that must survive the exec.
void place(int fd, int target) {
  if (fd == target) {
    fcntl(fd, F_SETFD, 0);
  } else {
    dup2(fd, target);
  }
}

void set_up_stdout(const RunOptions& options, int out_fd) {
  if (options.stdout_closed) {
    close(STDOUT_FILENO);
  } else if (options.stdout_to_dev_full) {
    int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    place(full, STDOUT_FILENO);
  } else if (!options.stdout_file.empty()) {
    int file = open(options.stdout_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    place(file, STDOUT_FILENO);
  } else {
    place(out_fd, STDOUT_FILENO);
  }
}

// Default dispositions and no blocked signals, as a fresh login would give, except those the
// options want ignored; no core files from the signals that dump one. A signal the harness itself
// ignores (SIGPIPE here, SIGINT and SIGQUIT when a script starts it with `&`) would stay ignored
// across the exec, so every one is reset; handlers reset themselves at the exec.
void set_up_signals(const RunOptions& options) {
  rlimit no_core = {0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);  // SIGKILL and SIGSTOP refuse
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int sig : options.ignored_signals) signal(sig, SIG_IGN);
}

[[noreturn]] void exec_child(const RunOptions& options, const ChildPipes& s, char* const argv[],
                             char* const envp[]) {
  set_up_stdout(options, s.out[1]);
  if (options.stdin_closed) {
    close(STDIN_FILENO);
  } else {
    place(s.in[0], STDIN_FILENO);
  }
  place(s.err[1], STDERR_FILENO);
  set_up_signals(options);
  execve(argv[0], argv, envp);
  _exit(127);
}

// Feeds the input, reads both outputs and makes the run's event happen, until the child has
// closed its outputs or the time is up.
class Exchange {
 public:
  Exchange(pid_t pid, const RunOptions& options, int in_fd, int out_fd, int err_fd)
      : pid_(pid),
        options_(options),
        pending_(options.input),
        event_due_(options.signal != 0 || options.close_stdout_after_first_line),
        in_fd_(in_fd),
        out_fd_(out_fd),
        err_fd_(err_fd) {
    fcntl(in_fd_, F_SETFL, O_NONBLOCK);
    if (options.stdin_closed) close_fd(in_fd_);
  }

  ~Exchange() {
    for (int* fd : {&in_fd_, &out_fd_, &err_fd_}) close_fd(*fd);
  }

  Exchange(const Exchange&) = delete;
  Exchange& operator=(const Exchange&) = delete;

  // Returns false when the time ran out.
  bool run(RunResult& result) {
    const long deadline = now_ms() + options_.timeout_ms;
    while (out_fd_ >= 0 || err_fd_ >= 0) {
      long left = deadline - now_ms();
      if (left <= 0) return false;
      close_input_when_done();
      pollfd fds[3] = {
          {input_left() ? in_fd_ : -1, POLLOUT, 0}, {out_fd_, POLLIN, 0}, {err_fd_, POLLIN, 0}};
      if (poll(fds, 3, static_cast<int>(left)) < 0 && errno != EINTR) return true;
      if (fds[0].revents != 0) write_input();
      if (fds[1].revents != 0 && read_into(out_fd_, result.out)) after_output(result.out);
      if (fds[2].revents != 0) read_into(err_fd_, result.err);
    }
    return true;
  }

 private:
  static void close_fd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }

  bool input_left() const { return in_fd_ >= 0 && written_ < pending_.size(); }

  void close_input_when_done() {
    if (in_fd_ >= 0 && !input_left() && !event_due_ && !options_.keep_input_open) close_fd(in_fd_);
  }

  void write_input() {
    ssize_t k = write(in_fd_, pending_.data() + written_, pending_.size() - written_);
    if (k > 0) written_ += static_cast<std::size_t>(k);
    if (k < 0 && errno != EAGAIN && errno != EINTR) close_fd(in_fd_);  // the child stopped reading
  }

  // Appends what is there to `sink`; false (and the descriptor closed) at its end.
  static bool read_into(int& fd, std::string& sink) {
    char buf[65536];
    ssize_t k = read(fd, buf, sizeof buf);
    if (k > 0) {
      sink.append(buf, static_cast<std::size_t>(k));
      return true;
    }
    if (k == 0 || errno != EINTR) close_fd(fd);  // a terminal's end reads as EIO
    return false;
  }

  void after_output(const std::string& out) {
    if (!event_due_) return;
    if (options_.close_stdout_after_first_line && out.find('\n') != std::string::npos) {
      close_fd(out_fd_);
      event_happened();
    } else if (options_.signal != 0 && out.find(options_.signal_after) != std::string::npos) {
      kill(pid_, options_.signal);
      event_happened();
    }
  }

  void event_happened() {
    event_due_ = false;
    pending_ += options_.input_after_event;
  }

  pid_t pid_;
  const RunOptions& options_;
  std::string pending_;
  std::size_t written_ = 0;
  bool event_due_;
  int in_fd_, out_fd_, err_fd_;
};

// Waits for the child's end until the deadline, then kills it.
int wait_for(pid_t pid, long deadline_ms, bool& timed_out) {
  int wstatus = 0;
  while (waitpid(pid, &wstatus, WNOHANG) == 0) {
    if (now_ms() >= deadline_ms) {
      timed_out = true;
      kill(pid, SIGKILL);
      waitpid(pid, &wstatus, 0);
      break;
    }
    usleep(1000);
  }
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

}  // namespace

bool under_runner() {
  return runner() != nullptr;
}

std::string steamhp_program(const char* built) {
  const char* other = std::getenv("STEAMHP_E2E_BINARY");
  return other != nullptr && *other != '\0' ? other : built;
}

RunResult run_steamhp(const RunOptions& options) {
  return run(steamhp_program(STEAMHP_BINARY), options);
}

bool program_is_posix() {
  const std::string program = steamhp_program(STEAMHP_BINARY);
  const std::string windows = ".exe";
  return program.size() < windows.size() ||
         program.compare(program.size() - windows.size(), windows.size(), windows) != 0;
}

std::string library_user(const std::string& name) {
  if (steamhp_program("").empty()) return LIBRARY_USERS_DIR "/" + name;
  const char* folder = std::getenv("STEAMHP_E2E_LIBRARY_USERS");
  if (folder == nullptr || *folder == '\0') return {};
  return folder + ("/" + name) + (program_is_posix() ? "" : ".exe");
}

void note_skipped(const std::string& name, const char* reason) {
  std::printf("[ SKIPPED  ] %s: %s\n", name.c_str(), reason);
}

namespace {

// qemu-user, as a runner, reports a signal that ends the program with a core dump on its own
// standard error, which is the program's: that line is the runner's, not the program's output.
void drop_emulator_signal_report(std::string& err) {
  constexpr std::string_view kReport = "qemu: uncaught target signal ";
  const std::size_t at = err.rfind(kReport);
  if (under_runner() && at != std::string::npos && (at == 0 || err[at - 1] == '\n') &&
      err.find('\n', at) == err.size() - 1) {
    err.erase(at);
  }
}

}  // namespace

RunResult run(const std::string& program, const RunOptions& options) {
  ChildPipes s;
  if (!open_streams(options, s)) return {};
  std::vector<std::string> args = command_line(program, options);
  std::vector<std::string> env = environment(options);
  std::vector<char*> argv = pointers(args);
  std::vector<char*> envp = pointers(env);

  signal(SIGPIPE, SIG_IGN);  // the child may stop reading before all input is written
  const long start = now_ms();
  pid_t pid = fork();
  if (pid == 0) exec_child(options, s, argv.data(), envp.data());
  close(s.in[0]);
  close(s.out[1]);
  close(s.err[1]);

  RunResult result;
  {
    Exchange exchange(pid, options, s.in[1], s.out[0], s.err[0]);
    result.timed_out = !exchange.run(result);
  }
  bool killed = false;
  result.status = wait_for(pid, result.timed_out ? 0 : start + options.timeout_ms, killed);
  result.timed_out = result.timed_out || killed;
  drop_emulator_signal_report(result.err);
  if (!options.stdout_file.empty()) {
    std::ifstream file(options.stdout_file, std::ios::binary);
    result.out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  return result;
}

}  // namespace e2e
