// Reads JSON files (comments allowed) and maps the JSON library's errors to
// SceneErrors that name the file and, for syntax, the line and column.
#include "content/json_file.h"

#include <optional>

#include "content/json_duplicates.h"
#include "content/text_file.h"

namespace horde {

using nlohmann::json;

SceneError::SceneError(std::string file, std::string path, std::string what)
    : std::runtime_error(file + (path.empty() ? "" : ": " + path) + ": " + what),
      file_(std::move(file)),
      path_(std::move(path)) {}

namespace {

// Runs `parse` on `text`, turning the JSON library's errors into SceneErrors
// that name the file and, for syntax, the line and column.
template <class Parse>
auto withJsonErrors(const std::string& text, const std::string& fileName, Parse parse) {
  try {
    return parse(text);
  } catch (const RepeatedJsonKey& e) {
    std::optional<RepeatedKeyPlace> at = locateRepeatedKey(text);
    if (!at) throw SceneError(fileName, "", e.what());
    throw SceneError(fileName + ":" + std::to_string(at->line), at->path, e.what());
  } catch (const json::parse_error& e) {
    // e.byte counts from 1 and points at the character that broke the
    // syntax; columns count characters, as an editor shows them, not bytes.
    size_t line = 1, col = 1;
    for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        col = 1;
      } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
        ++col;
      }
    }
    // The library's message repeats the place in its own counting; keep
    // only what it found.
    std::string what = e.what();
    if (auto p = what.find("parse error"); p != std::string::npos) {
      auto colon = what.find(": ", p);
      what = colon == std::string::npos ? what.substr(p) : what.substr(colon + 2);
    }
    throw SceneError(fileName + ":" + std::to_string(line) + ":" + std::to_string(col), "",
                     "not valid JSON (" + what + ")");
  } catch (const json::exception& e) {
    // Other reader failures (a number beyond any double, e.g. 1e999) name
    // what they found but not where.
    std::string what = e.what();
    if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
    throw SceneError(fileName, "", "not valid JSON (" + what + ")");
  }
}

std::string readText(const std::filesystem::path& path) {
  std::optional<std::string> text = readTextFile(path);
  if (!text) throw SceneError(path.string(), "", "cannot be read");
  return std::move(*text);
}

}  // namespace

json parseJsonFile(const std::string& text, const std::string& fileName,
                   const json::parser_callback_t& callback) {
  return withJsonErrors(text, fileName, [&callback](const std::string& t) {
    RepeatedKeyWatch watch;
    json::parser_callback_t watched = [&](int depth, json::parse_event_t event, json& parsed) {
      watch(event, parsed);
      return callback ? callback(depth, event, parsed) : true;
    };
    return json::parse(t, watched, true, /*ignore_comments=*/true);
  });
}

json readJsonFile(const std::filesystem::path& path) {
  return parseJsonFile(readText(path), path.string());
}

JsonTree parseJsonTree(const std::string& text, const std::string& fileName,
                       JsonTree::Reader reader) {
  return withJsonErrors(text, fileName,
                        [reader](const std::string& t) { return JsonTree::parse(t, reader); });
}

JsonTree readJsonTree(const std::filesystem::path& path) {
  return parseJsonTree(readText(path), path.string());
}

}  // namespace horde
