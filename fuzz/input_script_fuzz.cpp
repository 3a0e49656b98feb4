// Input scripts: both readers agree, and whatever they accept is written and read back the same.
#include <cstdlib>
#include <iostream>

#include "content/input_script.h"
#include "content/scene_reader.h"

namespace {

// Aborts when a rule is broken, so the fuzzer reports a crash and keeps the input.
void require(bool condition, const char* what) {
  if (condition) return;
  std::cerr << "input script fuzz: " << what << "\n";
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace horde;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<ScriptEntry> streamed;
  bool streamedOk = true;
  try {
    streamed = parseInputScriptText(text, "fuzzed.json");
  } catch (const SceneError& e) {
    // Two "entries" lists: a document keeps the last, the file reader refuses them.
    if (e.path() == "/entries") return 0;
    // The refusal is only noted here: whether it is right depends on what the document reader does
    // with the same text.
    streamedOk = false;
  }
  std::vector<ScriptEntry> entries;
  try {
    entries = parseInputScript(parseJsonFile(text, "fuzzed.json"), "fuzzed.json");
  } catch (const SceneError&) {
    // Both readers must refuse together, and then there is nothing to write back.
    require(!streamedOk, "the streaming reader accepted what the document reader refused");
    return 0;
  }
  require(streamedOk, "the streaming reader refused what the document reader accepted");
  // Entries are compared through their JSON form, which also supplies the text for the round trip
  // below.
  const nlohmann::json written = inputScriptToJson(entries);
  require(inputScriptToJson(streamed) == written, "the two readers read different entries");
  std::vector<ScriptEntry> again;
  try {
    again = parseInputScriptText(written.dump(), "written.json");
  } catch (const SceneError& e) {
    std::cerr << e.what() << "\n";
    // This call does not return, so the last comparison only sees a script that was read.
    require(false, "a written script could not be read back");
  }
  require(inputScriptToJson(again) == written, "a written script read back differently");
  return 0;
}
