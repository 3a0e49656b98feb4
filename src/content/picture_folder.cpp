/*
 * Loads a folder of sprite text files and its dressing.json into one result, then checks that the
 * picture names the dressing uses have a file behind them. Pictures are read first and the
 * dressing after them, because the checks at the end need both. Parsing and checking go through
 * the same `attempt` wrapper, which decides whether a problem ends the read or joins the caller's
 * list.
 */
#include "content/picture_folder.h"

#include <algorithm>

#include "content/text_file.h"

namespace horde {

namespace fs = std::filesystem;

namespace {

// A picture that cannot be read parses as an empty one, and its parser says what is wrong.
std::string readText(const fs::path& file) { return readTextFile(file).value_or(std::string()); }

}  // namespace

PictureFolder readPictureFolder(const fs::path& folder, std::vector<std::string>* problems) {
  PictureFolder out;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return out;
  std::vector<fs::path> files;
  for (auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  // Directory order is unspecified; sorting gives images and problems the same order on each run.
  std::sort(files.begin(), files.end());
  // Runs `read`; a problem is thrown on or noted, as asked.
  auto attempt = [problems](auto&& read) {
    // With no list the exception leaves the function, so nothing after the first problem is read.
    if (!problems) return read();
    try {
      read();
    } catch (const std::runtime_error& e) {
      problems->push_back(e.what());
    }
  };
  for (const fs::path& file : files)
    attempt([&] {
      // The picture is parsed before anything is added, so one that throws leaves no half-made
      // entry in `images`.
      out.images.emplace_back(file.stem().string(),
                              parseSprite(readText(file), "sprites/" + file.filename().string()));
    });
  // If this throws with a list given, `out.dressing` stays as default-constructed and the checks
  // below run on that.
  attempt([&] { out.dressing = Dressing::read(folder / "dressing.json"); });
  auto known = [&](const std::string& name) {
    for (const auto& [n, i] : out.images)
      if (n == name) return true;
    // A picture that did not read is a problem of its own, not the dressing's.
    return fs::exists(folder / (name + ".txt"), ec);
  };
  // A look may name no picture; one that names "tree" needs tree.txt.
  for (const Look& look : out.dressing.looks())
    if (!look.picture.empty() && !known(look.picture))
      attempt([&] {
        throw DressingError("sprites/dressing.json: the look for \"" +
                            (look.name.empty() ? look.tag : look.name) + "\" names picture \"" +
                            look.picture + "\", which data/sprites/ does not have");
      });
  for (const auto& entry : out.dressing.scenes()) {
    const std::string& scene = entry.first;
    const std::string& sky = entry.second.sky;
    if (!sky.empty() && !known(sky))
      attempt([&] {
        throw DressingError("sprites/dressing.json: scene \"" + scene + "\" names sky \"" + sky +
                            "\", which data/sprites/ does not have");
      });
    for (const BackdropLayer& layer : entry.second.layers)
      if (!known(layer.picture))
        attempt([&] {
          throw DressingError("sprites/dressing.json: scene \"" + scene + "\" names layer \"" +
                              layer.picture + "\", which data/sprites/ does not have");
        });
    for (const WalletItem& item : entry.second.wallet)
      if (!known(item.picture))
        attempt([&] {
          throw DressingError("sprites/dressing.json: scene \"" + scene + "\" shows \"" + item.key +
                              "\" beside picture \"" + item.picture +
                              "\", which data/sprites/ does not have");
        });
  }
  return out;
}

}  // namespace horde
