#include "content/text_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

namespace horde {

std::optional<std::string> readTextFile(const std::filesystem::path& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) return std::nullopt;
  // The size is a first guess only: a file that grows while read, or a pipe, reads to its end.
  struct stat st {};
  size_t guess = fstat(fileno(f.get()), &st) == 0 && st.st_size > 0
                     ? static_cast<size_t>(st.st_size) + 1
                     : 4096;
  std::string text(guess, '\0');
  size_t used = 0;
  for (;;) {
    used += std::fread(text.data() + used, 1, text.size() - used, f.get());
    if (used < text.size()) break;
    text.resize(text.size() * 2);
  }
  if (std::ferror(f.get())) return std::nullopt;
  text.resize(used);
  return text;
}

}  // namespace horde
