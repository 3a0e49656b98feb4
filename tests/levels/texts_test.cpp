// The texts every scene of the game shows, in each of its three languages:
// a button's caption fits its button on one line, and a touch control (run,
// jump, fire) is called the same in every scene.
#include <gtest/gtest.h>

#ifdef HORDE_HAS_FRONTEND

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "engine/ui.h"
#include "frontend/fonts.h"
#include "game/settings/localization.h"
#include "support/game_level.h"

namespace horde::test {
namespace {

constexpr int kScenes = 17;
constexpr int kLanguages = 3;

// The button a caption belongs to: on its own object or its parent's.
const Button* captionOf(const SceneObject& o) {
  if (const Button* b = o.get<Button>()) return b;
  return o.parent() ? o.parent()->get<Button>() : nullptr;
}

TEST(SceneTexts, EveryButtonCaptionFitsOnOneLineInEveryLanguage) {
  frontend::Fonts fonts;
  for (int language = 0; language < kLanguages; ++language)
    for (int scene = 0; scene < kScenes; ++scene) {
      GameLevel g(scene, [&](PrefStore& p) { p.writeInt("language", language); });
      g.frame();
      for (SceneObject* o : g.world().objects()) {
        const Label* label = o->get<Label>();
        if (!label || label->text.empty() || !label->rect.screenSpace || !captionOf(*o)) continue;
        int size = static_cast<int>(std::lround(std::clamp(label->fontSize, 4.0f, 400.0f)));
        int w = 0, h = 0;
        TTF_SizeUTF8(fonts.at(size), label->text.c_str(), &w, &h);
        EXPECT_LE(w, label->rect.size.x)
            << g.world().scenes().activeName() << ": " << o->path() << " \"" << label->text
            << "\" is " << w << " pixels wide on a " << label->rect.size.x << "-pixel caption";
      }
    }
}

// A touch control along the bottom edge, or its caption.
bool touchControl(const SceneObject& o) {
  const Button* b = captionOf(o);
  return b && b->rect.screenSpace && b->rect.anchor.rfind("bottom", 0) == 0;
}

TEST(SceneTexts, ATouchControlIsCalledTheSameInEveryScene) {
  // Russian caption -> the words each language gives it, and where.
  std::map<std::string, std::map<int, std::map<std::string, std::string>>> said;
  for (int scene = 0; scene < kScenes; ++scene) {
    GameLevel g(scene);
    for (SceneObject* o : g.world().objects())
      for (const auto& c : o->components())
        if (const auto* l = dynamic_cast<const Localization*>(c.get());
            l && !l->translations.empty() && touchControl(*o))
          for (int language = 1; language < static_cast<int>(l->translations.size()); ++language)
            said[l->translations[0]][language].emplace(
                l->translations[language], g.world().scenes().activeName() + ": " + o->path());
  }
  for (const auto& [russian, languages] : said)
    for (const auto& [language, words] : languages)
      if (words.size() > 1) {
        std::string all;
        for (const auto& [text, where] : words) all += "\n  \"" + text + "\" in " + where;
        ADD_FAILURE() << "\"" << russian << "\" reads differently in language " << language << ":"
                      << all;
      }
}

}  // namespace
}  // namespace horde::test

#endif  // HORDE_HAS_FRONTEND
