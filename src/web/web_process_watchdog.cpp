// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/web_process_watchdog.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

namespace veloxa {
namespace {

// The end of a memory report older than this is no longer taken as the
// cause of a page's stop.
constexpr std::int64_t kEndReportedForMs = 5000;

UniqueFd OpenProcFile(const std::string& path) { return UniqueFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)); }

// The first bytes of a small /proc file; empty once the process has gone.
std::string ReadProcFile(const std::string& path) {
  const UniqueFd fd = OpenProcFile(path);
  if (!fd.ok()) return {};
  char buffer[4096];
  const ssize_t length = ::read(fd.get(), buffer, sizeof buffer);
  return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

struct ProcessEntry {
  pid_t parent = 0;
  std::string name;
};

// Every process of the machine with its parent and name, from
// /proc/<pid>/stat: "pid (name) state parent ...", where the name may hold
// blanks and parentheses.
std::map<pid_t, ProcessEntry> AllProcesses() {
  std::map<pid_t, ProcessEntry> found;
  DIR* proc = ::opendir("/proc");
  if (!proc) return found;
  while (const dirent* entry = ::readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (*end != '\0' || pid <= 0) continue;
    const std::string stat = ReadProcFile("/proc/" + std::string(entry->d_name) + "/stat");
    const std::size_t open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 4 >= stat.size()) continue;
    found[static_cast<pid_t>(pid)] = {static_cast<pid_t>(std::strtol(stat.c_str() + close + 4, nullptr, 10)),
                                      stat.substr(open + 1, close - open - 1)};
  }
  ::closedir(proc);
  return found;
}

bool DescendsFrom(pid_t pid, pid_t ancestor, const std::map<pid_t, ProcessEntry>& processes) {
  for (auto at = processes.find(pid); at != processes.end(); at = processes.find(at->second.parent)) {
    if (at->second.parent == ancestor) return true;
  }
  return false;
}

// The kernel's count of a "Name:   123 kB" line of /proc/<pid>/status.
std::uint64_t KibOf(std::string_view status, std::string_view name) {
  const std::size_t at = status.find(name);
  if (at == std::string_view::npos) return 0;
  return std::strtoull(status.data() + at + name.size(), nullptr, 10);
}

// Debian 12's C library declares these without C linkage for C++.
int OpenProcess(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

bool SendKill(const UniqueFd& handle) {
  return ::syscall(SYS_pidfd_send_signal, handle.get(), SIGKILL, nullptr, 0) == 0;
}

}  // namespace

WebProcessWatchdog::WebProcessWatchdog(Clock& clock, std::uint32_t limit_mb, std::string process_name)
    : clock_(clock), limit_kib_(std::uint64_t{limit_mb} * 1024), process_name_(std::move(process_name)) {
  if (limit_kib_ > 0) seconds_ = clock_.CallEachSecond([this] { Check(); });
}

WebProcessWatchdog::~WebProcessWatchdog() { seconds_.disconnect(); }

void WebProcessWatchdog::Refresh() {
  if (limit_kib_ == 0) return;
  watched_.clear();
  const std::map<pid_t, ProcessEntry> processes = AllProcesses();
  for (const auto& [pid, entry] : processes) {
    if (entry.name != process_name_ || !DescendsFrom(pid, ::getpid(), processes)) continue;
    UniqueFd handle(OpenProcess(pid));
    UniqueFd status = OpenProcFile("/proc/" + std::to_string(pid) + "/status");
    if (handle.ok() && status.ok()) watched_.push_back({std::move(handle), std::move(status)});
  }
}

bool WebProcessWatchdog::TakeEnded() {
  const bool recent = ended_at_ms_ >= 0 && clock_.NowMs() - ended_at_ms_ <= kEndReportedForMs;
  ended_at_ms_ = -1;
  return recent;
}

void WebProcessWatchdog::Check() {
  for (auto process = watched_.begin(); process != watched_.end();) {
    const std::optional<std::uint64_t> kib = MemoryKib(*process);
    if (!kib) {
      process = watched_.erase(process);
    } else if (*kib > limit_kib_ && SendKill(process->handle)) {
      ended_at_ms_ = clock_.NowMs();
      process = watched_.erase(process);
    } else {
      ++process;
    }
  }
}

// Anonymous memory and swap are what a page's own data takes; the engine
// counts the same. The file, held open, is the process's own whatever
// number the process had: read afresh from its start, it holds no memory
// once the process has ended, and cannot be read once it is gone.
std::optional<std::uint64_t> WebProcessWatchdog::MemoryKib(const Watched& process) {
  char buffer[4096];
  const ssize_t length = ::pread(process.status.get(), buffer, sizeof buffer - 1, 0);
  if (length <= 0) return std::nullopt;
  buffer[length] = '\0';
  const std::string_view status(buffer, static_cast<std::size_t>(length));
  return KibOf(status, "\nRssAnon:") + KibOf(status, "\nVmSwap:");
}

}  // namespace veloxa
