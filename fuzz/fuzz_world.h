// What the fuzz targets share: the game's own data folder, and a world with the real classes,
// layers and settings that builds a scene document and plays it for a few frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "content/scene_reader.h"

namespace horde::fuzz {

// Builds `doc` as the only scene and runs `frames` frames. A SceneError is an answer, not a
// fault: it is swallowed. Anything else (a crash, a sanitizer report, another exception) is a
// finding.
void playScene(const SceneDocument& doc, int frames);

// A scene document from fuzzed text; its includes are read only when they name a template file
// of the data folder.
SceneDocument sceneDocument(const std::string& text);

// Whether the fast JSON reader and the reference one read `text` to the same
// tree, or refuse it with the same message.
bool readersAgree(const std::string& text);

}  // namespace horde::fuzz
