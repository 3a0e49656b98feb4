// Tells which files of some folders changed on disk: written, replaced (an
// editor's save by rename), created or removed. inotify on Linux; elsewhere,
// or where inotify cannot be had, the folders' modification times are read
// every fifth of a second. Used by `horde play --watch`.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

namespace horde {

class FileWatch {
 public:
  using Clock = std::chrono::steady_clock;
  enum class Mode { Best, Polling };
  // A file is told of once it has been quiet for `settle` (an editor writes
  // a file in several steps).
  explicit FileWatch(Mode mode = Mode::Best,
                     Clock::duration settle = std::chrono::milliseconds(100));
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  // Watches every file of `folder` (not its subfolders); a folder watched
  // already, or one that is not there, is left as it is.
  void watchFolder(const std::filesystem::path& folder);
  // The files changed since the last call that have settled, as absolute,
  // normal paths (watchedPath). Never blocks.
  std::set<std::filesystem::path> changed();
  // Whether modification times are read (no inotify).
  bool polling() const { return fd_ < 0; }

  // A path as changed() names it.
  static std::filesystem::path watchedPath(const std::filesystem::path& path);

 private:
  using Stamps =
      std::map<std::filesystem::path, std::pair<std::filesystem::file_time_type, uintmax_t>>;
  void readEvents();
  void scan();
  static Stamps stampsOf(const std::filesystem::path& folder);

  int fd_ = -1;
  Clock::duration settle_;
  std::map<int, std::filesystem::path> byWatch_;  // inotify watch -> folder
  std::map<std::filesystem::path, Stamps> folders_;
  std::map<std::filesystem::path, Clock::time_point> pending_;  // file -> its last change
  Clock::time_point scannedAt_{};
};

}  // namespace horde
