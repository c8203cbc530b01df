// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text_file.h"

#include "core/drive_c.h"
#include "core/error_text.h"
#include "core/locale_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace veloxa {
namespace {

FileRead Refused(const std::filesystem::path& file, const std::string& why) {
  return FileRead{FileRead::Outcome::Refused, {}, "Cannot read " + Quoted(file) + ": " + why + "."};
}

Status WriteError(const std::filesystem::path& file, const std::string& why) {
  return Status::Error("Cannot write " + Quoted(file) + ": " + why + ".");
}

std::string SizeText(std::size_t bytes) {
  constexpr std::size_t kMegabyte = std::size_t{1} << 20;
  if (bytes >= kMegabyte && bytes % kMegabyte == 0) return std::to_string(bytes / kMegabyte) + " MB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

OpenedFile OpenForReading(const std::filesystem::path& file, std::size_t limit) {
  OpenedFile opened;
  opened.fd = UniqueFd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  const auto refused = [&](const std::string& why) {
    FileRead refusal = Refused(file, why);
    opened.outcome = refusal.outcome;
    opened.error = std::move(refusal.error);
    return std::move(opened);
  };
  if (!opened.fd.ok()) {
    if (errno == ENOENT || errno == ENOTDIR) return opened;
    return refused(ErrorReason(errno));
  }
  struct stat info {};
  if (::fstat(opened.fd.get(), &info) != 0) return refused(ErrorReason(errno));
  if (S_ISDIR(info.st_mode)) return refused("it is a folder");
  if (!S_ISREG(info.st_mode)) return refused("it is not an ordinary file");
  if (static_cast<std::uintmax_t>(info.st_size) > limit) return refused("it is larger than " + SizeText(limit));
  opened.outcome = FileRead::Outcome::Read;
  opened.size = static_cast<std::size_t>(info.st_size);
  return opened;
}

long ReadUpTo(int fd, char* to, std::size_t bytes) {
  std::size_t got = 0;
  while (got < bytes) {
    const ssize_t n = ::read(fd, to + got, bytes - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<long>(got);
}

FileRead ReadFileBytes(const std::filesystem::path& file, std::size_t limit) {
  OpenedFile opened = OpenForReading(file, limit);
  if (opened.outcome != FileRead::Outcome::Read) return FileRead{opened.outcome, {}, std::move(opened.error)};
  FileRead result{FileRead::Outcome::Read, {}, {}};
  result.bytes.resize(opened.size);
  const long got = ReadUpTo(opened.fd.get(), result.bytes.data(), result.bytes.size());
  if (got < 0) return Refused(file, ErrorReason(errno));
  result.bytes.resize(static_cast<std::size_t>(got));
  return result;
}

std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\r');
    lines.push_back(FromLocaleText(bytes.substr(0, end)));
    if (end == std::string_view::npos) break;
    std::size_t next = end + 1;
    if (next < bytes.size() && bytes[next] == '\n') ++next;
    bytes.remove_prefix(next);
  }
  return lines;
}

std::vector<std::string> ReadLines(const std::filesystem::path& file, std::size_t limit) {
  const FileRead read = ReadFileBytes(file, limit);
  if (read.outcome != FileRead::Outcome::Read) return {};
  return SplitLines(read.bytes);
}

Status WriteFileAtomically(const std::filesystem::path& file, std::string_view content,
                           const WriteBesideOptions& options) {
  const std::filesystem::path target = file.has_parent_path() ? file : std::filesystem::path(".") / file;
  if (Status folders = CreatePrivateFolders(target.parent_path()); !folders)
    return Status::Error("Cannot write " + Quoted(file) + ". " + folders.error());
  const WriteBesideResult written = WriteBeside(target, options, {content});
  if (written.ok()) return Status::Ok();
  if (written.failure == WriteBesideResult::Failure::kTemporary)
    return WriteError(file, "no temporary file can be made beside it (" + ErrorReason(written.error) + ")");
  return WriteError(file, ErrorReason(written.error));
}

Status WriteLineAtomically(const std::filesystem::path& file, std::string_view line) {
  std::string content = ToLocaleText(line);
  content += "\r\n";
  return WriteFileAtomically(file, content);
}

}  // namespace veloxa
