// Every key the game keeps in PrefStore, spelled exactly as stored, and the
// access-key convention of named items. Absent keys read as 0 (0.0 for the
// two volumes); "language" reads as the reader's own default.
#pragma once

#include <cstdint>
#include <string>

namespace horde {

class PrefStore;

namespace keys {
// Totals held by counter displays while enabled, written when disabled.
inline constexpr const char* kCoins = "coins";
inline constexpr const char* kDiamonds = "diamonds";
inline constexpr const char* kEggs = "eggs";
inline constexpr const char* kAWP = "AWP";
inline constexpr const char* kKer = "ker";
inline constexpr const char* kArmorr = "Armorr";  // two r's: ArrowHealth deaths
inline constexpr const char* kBuy = "buy";
inline constexpr const char* kDie = "Die";
inline constexpr const char* kMiss = "miss";
inline constexpr const char* kStata = "stata";
inline constexpr const char* kZomb = "zomb";
// Loadout choices (indices into the designer's lists).
inline constexpr const char* kCharacter = "character";
inline constexpr const char* kArmor = "Armor";
// Interface language: 0 Russian, 1 English, 2 Ukrainian.
inline constexpr const char* kLanguage = "language";
// Sound settings; FirstPlay non-zero once the default volumes are stored.
inline constexpr const char* kFirstPlay = "FirstPlay";
inline constexpr const char* kMusicPref = "MusicPref";                // float
inline constexpr const char* kSoundEffectsPref = "SoundEffectsPref";  // float
// One-shot promo-code flags: 0 unused, 1 used.
inline constexpr const char* kPromo1Used = "whyLog";
inline constexpr const char* kPromo2Used = "whyLog30";
inline constexpr const char* kPromo3Used = "whyLog31";
inline constexpr const char* kPromo4Used = "whyLog32";
inline constexpr const char* kPromo5Used = "whyLog16";
inline constexpr const char* kEggPromoUsed = "whyLog2";
}  // namespace keys

// The access key of a named item: its objectName followed by "Access"
// (an empty name gives "Access", shared by every unnamed item).
std::string accessKey(const std::string& objectName);
// The item's access value: 0 not bought/earned, 1 bought/earned/first
// tier, 2 second tier (Background: its colour choice 1 or 2).
int32_t readAccess(const PrefStore& prefs, const std::string& objectName);
void writeAccess(PrefStore& prefs, const std::string& objectName, int32_t value);

// The progress reset: every key becomes absent. Totals that enabled
// counter displays hold are not touched; they are written back when those
// displays are disabled.
void clearProgress(PrefStore& prefs);

}  // namespace horde
