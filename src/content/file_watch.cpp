/*
 * Gathers file changes into one map of file to last change time, pending_, from which changed()
 * hands out and erases the entries that have been quiet long enough. With an open inotify
 * descriptor the map is filled from kernel events; without one, by comparing fresh folder stamps
 * with the stored ones. The sign of fd_ picks the source, and a failed watch switches the object
 * to stamps for good.
 */
#include "content/file_watch.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#define HORDE_INOTIFY 1
#include <sys/inotify.h>
#include <unistd.h>
#endif

#include <array>

namespace horde {

namespace fs = std::filesystem;

namespace {
constexpr auto kScanEvery = std::chrono::milliseconds(200);
}

FileWatch::FileWatch(Mode mode, Clock::duration settle) : settle_(settle) {
#ifdef HORDE_INOTIFY
  if (mode == Mode::Best) fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
#else
  (void)mode;
#endif
}

FileWatch::~FileWatch() {
#ifdef HORDE_INOTIFY
  if (fd_ >= 0) close(fd_);
#endif
}

fs::path FileWatch::watchedPath(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  // Normalising is purely lexical, so it also works for a file that has since been removed.
  return (ec ? path : absolute).lexically_normal();
}

FileWatch::Stamps FileWatch::stampsOf(const fs::path& folder) {
  Stamps out;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    std::error_code fileError;
    if (!it->is_regular_file(fileError)) continue;
    auto time = it->last_write_time(fileError);
    auto size = it->file_size(fileError);
    if (!fileError) out[watchedPath(it->path())] = {time, size};
  }
  return out;
}

void FileWatch::watchFolder(const fs::path& folder) {
  fs::path at = watchedPath(folder);
  std::error_code ec;
  if (folders_.count(at) || !fs::is_directory(at, ec)) return;
#ifdef HORDE_INOTIFY
  if (fd_ >= 0) {
    int wd = inotify_add_watch(fd_, at.c_str(),
                               IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_TO | IN_MOVED_FROM |
                                   IN_CREATE | IN_DELETE | IN_ATTRIB);
    if (wd >= 0) {
      byWatch_[wd] = at;
      // Empty stamps only mark the folder as watched while events are in use.
      folders_[at] = {};
      return;
    }
    // Out of watches: every folder is read by its times from here on.
    close(fd_);
    fd_ = -1;
    // Folders watched through inotify hold no stamps; without this baseline the first scan would
    // report all their files as new.
    for (auto& [path, stamps] : folders_) stamps = stampsOf(path);
    byWatch_.clear();
  }
#endif
  folders_[at] = stampsOf(at);
}

void FileWatch::readEvents() {
#ifdef HORDE_INOTIFY
  alignas(inotify_event) std::array<char, 8192> buffer;
  while (true) {
    ssize_t n = read(fd_, buffer.data(), buffer.size());
    if (n <= 0) return;  // nothing waiting (EAGAIN), or the watch broke
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer.data() + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      auto folder = byWatch_.find(e->wd);
      // An event without a name concerns the folder itself, and IN_ISDIR marks a subfolder;
      // neither is a file to report.
      if (folder == byWatch_.end() || e->len == 0 || (e->mask & IN_ISDIR)) continue;
      pending_[folder->second / e->name] = Clock::now();
    }
  }
#endif
}

void FileWatch::scan() {
  Clock::time_point now = Clock::now();
  if (now - scannedAt_ < kScanEvery) return;
  scannedAt_ = now;
  for (auto& [folder, stamps] : folders_) {
    Stamps fresh = stampsOf(folder);
    for (auto& [file, stamp] : fresh)
      if (auto old = stamps.find(file); old == stamps.end() || old->second != stamp)
        pending_[file] = now;
    for (auto& [file, stamp] : stamps)
      if (!fresh.count(file)) pending_[file] = now;
    // The fresh stamps become the next baseline, so one change is not noted again by later scans.
    stamps = std::move(fresh);
  }
}

std::set<fs::path> FileWatch::changed() {
  if (fd_ >= 0)
    readEvents();
  else
    scan();
  std::set<fs::path> out;
  Clock::time_point now = Clock::now();
  for (auto it = pending_.begin(); it != pending_.end();) {
    // Each new change restarts the wait: with a settle of 100 ms, changes noted at 0 and 80 ms are
    // reported from 180 ms on.
    if (now - it->second >= settle_) {
      out.insert(it->first);
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  return out;
}

}  // namespace horde
