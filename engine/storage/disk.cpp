#include "engine/storage/disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace engine::storage::disk {
namespace {

namespace fs = std::filesystem;

// Bytes after which writes stop, or -1 for none. Read by the writer's thread.
std::atomic<long long> g_writeFault{-1};

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
  fs::path out = path;
  out += suffix;
  return out;
}

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::string errnoText(const char* what, const fs::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// Writes all of bytes to fd, honouring the test fault. False on any failure.
bool writeAll(int fd, std::string_view bytes, std::string* error, const fs::path& path) {
  const long long fault = g_writeFault.load();
  const bool faulted = fault >= 0 && static_cast<std::size_t>(fault) < bytes.size();
  const std::size_t limit = faulted ? static_cast<std::size_t>(fault) : bytes.size();
  std::size_t done = 0;
  while (done < limit) {
    const ssize_t n = ::write(fd, bytes.data() + done, limit - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      setError(error, errnoText("write", path));
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (faulted) {
    setError(error, "write " + path.string() + ": stopped after " + std::to_string(limit) +
                        " bytes (test fault)");
    return false;
  }
  return true;
}

// Creates file afresh and fills it with bytes. Whatever was left under that
// name (a crash's temp file, or a pipe or link put there by hand) is removed
// first, so the open neither blocks nor writes through a link. On failure
// the file is removed again so no half-written copy lingers.
bool writeNewFile(const fs::path& file, std::string_view bytes, mode_t mode, bool flush,
                  std::string* error) {
  ::unlink(file.c_str());
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) {
    setError(error, errnoText("open", file));
    return false;
  }
  bool ok = true;
  // Owner-only whatever the process's umask says.
  if ((mode & 077) == 0 && ::fchmod(fd, mode) != 0) {
    setError(error, errnoText("chmod", file));
    ok = false;
  }
  ok = ok && writeAll(fd, bytes, error, file);
  if (ok && flush && ::fdatasync(fd) != 0) {
    setError(error, errnoText("flush", file));
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    setError(error, errnoText("close", file));
    ok = false;
  }
  if (!ok) ::unlink(file.c_str());
  return ok;
}

// Keeps the current file as "<name>.bak". A hard link costs no copy and
// never leaves the main name missing; where links are not supported the
// bytes are copied. Either way ".bak" is replaced by one rename, so it is
// always a whole copy.
void keepBackup(const fs::path& path, const WriteOptions& options) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  const fs::path bak = backupPathFor(path);
  const fs::path bakTmp = withSuffix(bak, ".tmp");
  ::unlink(bakTmp.c_str());
  bool made = ::link(path.c_str(), bakTmp.c_str()) == 0;
  if (!made) {
    const auto old = readFile(path, nullptr, kMaxFileBytes);
    const mode_t mode = options.ownerOnly ? 0600 : (st.st_mode & 0777);
    made = old && writeNewFile(bakTmp, *old, mode, options.flush, nullptr);
  }
  if (made && ::rename(bakTmp.c_str(), bak.c_str()) != 0) ::unlink(bakTmp.c_str());
}

// Makes a rename in folder durable. Filesystems that cannot flush a folder
// (EINVAL) have nothing to flush; any other failure is reported.
bool flushFolderOf(const fs::path& file, std::string* error) {
  fs::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    setError(error, errnoText("open folder", folder));
    return false;
  }
  bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  if (!ok) setError(error, errnoText("flush folder", folder));
  ::close(fd);
  return ok;
}

}  // namespace

bool replaceFile(const fs::path& path, std::string_view bytes, const WriteOptions& options, std::string* error) {
  const fs::path tmp = withSuffix(path, ".tmp");
  const mode_t mode = options.ownerOnly ? 0600 : 0666;
  if (!writeNewFile(tmp, bytes, mode, options.flush, error)) return false;
  keepBackup(path, options);
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    setError(error, errnoText("rename", tmp));
    ::unlink(tmp.c_str());
    return false;
  }
  // The new bytes are in place; without this a power cut could still bring
  // back the old name.
  return !(options.flush && options.flushFolder) || flushFolderOf(path, error);
}

bool holds(const fs::path& path, std::string_view bytes) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (static_cast<std::size_t>(st.st_size) != bytes.size()) return false;
  const auto current = readFile(path, nullptr, kMaxFileBytes);
  return current && *current == bytes;
}

std::optional<std::string> readFile(const fs::path& path, std::string* why, std::size_t maxBytes) {
  // Non-blocking, so a pipe in the file's place cannot hold the open; links
  // are followed (a settings file may well be one), and the check below
  // sees what they point at.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    setError(why, errno == ENOENT ? "missing" : std::string("cannot be opened: ") + std::strerror(errno));
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    setError(why, "is no regular file");
    ::close(fd);
    return std::nullopt;
  }
  const std::string tooLarge = "is larger than " + std::to_string(maxBytes) + " bytes";
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    setError(why, tooLarge);
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  out.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      setError(why, std::string("cannot be read: ") + std::strerror(errno));
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
    if (out.size() > maxBytes) {  // it grew while being read
      setError(why, tooLarge);
      ::close(fd);
      return std::nullopt;
    }
  }
  ::close(fd);
  return out;
}

void setWriteFault(std::optional<std::size_t> failAfterBytes) {
  g_writeFault.store(failAfterBytes ? static_cast<long long>(*failAfterBytes) : -1);
}

}  // namespace engine::storage::disk
