// JSON files as the data writes them (comments allowed), and the error every
// reader of level data throws: the file, the place inside it, what was wrong.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "content/json_tree.h"

namespace horde {

class SceneError : public std::runtime_error {
 public:
  SceneError(std::string file, std::string path, std::string what);
  const std::string& file() const { return file_; }
  const std::string& path() const { return path_; }

 private:
  std::string file_, path_;
};

// Parses JSON with comments; a syntax error is a SceneError with line:column.
nlohmann::json parseJsonFile(const std::string& text, const std::string& fileName,
                             const nlohmann::json::parser_callback_t& callback = nullptr);
nlohmann::json readJsonFile(const std::filesystem::path& path);
// The same, read into the compact tree scenes are built from.
JsonTree parseJsonTree(const std::string& text, const std::string& fileName,
                       JsonTree::Reader reader = JsonTree::Reader::Fast);
JsonTree readJsonTree(const std::filesystem::path& path);

}  // namespace horde
