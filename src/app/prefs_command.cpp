// `horde prefs`: the progress store read and written from the command line.
// The store file is opened only once the whole line has been checked, so a
// mistyped command leaves no file behind. `list` and `get` change nothing in
// the file, a bad one included (the game sets that aside); a change that
// could not be stored is said so and fails the command.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

#include "app/commands.h"
#include "app/usage_error.h"
#include "app/world_setup.h"
#include "content/state_dump.h"
#include "engine/pref_store.h"
#include "engine/text_format.h"

namespace horde {

namespace {

// What the command line fills in. `key` is shared by get, set and set-float, which works because
// at most one subcommand is accepted. `value` stays text until the action knows which type to read
// it as.
struct PrefsLine {
  std::string store = defaultPrefStorePath();
  std::string key;
  std::string value;
};

// Writes the bare value without a line end, which the callers add. A float goes through floatJson,
// so it reads here as it does in a state dump.
void printValue(std::ostream& out, const PrefEntry& e) {
  if (auto* i = std::get_if<int32_t>(&e.value))
    out << *i;
  else
    out << floatJson(std::get<float>(e.value)).dump();
}

// Parses into a wider type first, so that a number just outside 32 bits is seen and refused
// instead of wrapped: "2147483648" fits a long long but is above INT32_MAX. `used` must reach the
// end of the text, so "12abc" (2 of 5 characters read) is refused too.
int32_t wholeValue(const std::string& v) {
  size_t used = 0;
  long long n = 0;
  try {
    n = std::stoll(v, &used);
  } catch (const std::exception&) {
    // Text without a number and a number too big even for long long both end up as "nothing read"
    // and share the message below.
    used = 0;
  }
  if (used == 0 || used != v.size() || n < INT32_MIN || n > INT32_MAX)
    throw UsageError("\"" + v + "\" is not a 32-bit whole number (use set-float for floats)");
  return static_cast<int32_t>(n);
}

// Reads the whole text as a float or throws UsageError; as in wholeValue, a partial read such as
// "1.5x" (3 of 4 characters) does not count.
float floatValue(const std::string& v) {
  size_t used = 0;
  float f = 0;
  try {
    f = std::stof(v, &used);
  } catch (const std::out_of_range&) {
    // Caught ahead of the general handler, which would also match it and call a well-formed number
    // such as 1e50 "not a number".
    throw UsageError("\"" + v +
                     "\" is out of float range (a float holds about 1.2e-38 to 3.4e38, and 0)");
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != v.size()) throw UsageError("\"" + v + "\" is not a number");
  return f;
}

// A memory store starts empty and ends with the command, so `access` and `journal` matter only for
// a file.
std::unique_ptr<PrefStore> openStore(const std::string& path, SqliteJournal journal,
                                     PrefStoreAccess access) {
  if (path == ":memory:") return makeMemoryPrefStore();
  return openSqlitePrefStore(path, journal, access);
}

// Runs `change` on the store and reports whether it reached the file.
int storeChange(const std::string& path, SqliteJournal journal, std::ostream& err,
                const std::function<void(PrefStore&)>& change) {
  std::unique_ptr<PrefStore> store = openStore(path, journal, PrefStoreAccess::Writer);
  change(*store);
  // The result of flush decides the exit code: a change made in memory counts as done only once
  // this succeeds.
  if (store->flush()) return 0;
  err << "horde prefs: the change was not stored in \"" << path << "\"\n";
  return 1;
}

}  // namespace

// Declares the subcommands on one shared PrefsLine and returns a single action for them all, which
// asks the parsed subcommands which one was given.
Command addPrefsCommand(CLI::App& cli, const CliContext& context) {
  CLI::App* cmd = cli.add_subcommand("prefs", "reads and writes the progress store");
  auto line = std::make_shared<PrefsLine>();
  cmd->add_option("--prefs", line->store, "the store file, or :memory:")
      ->type_name("PATH")
      ->capture_default_str();
  std::ostream& out = context.out;
  std::ostream& err = context.err;
  SqliteJournal journal = context.host.journal;

  // With fallthrough, what a subcommand does not know goes to `prefs` itself. So --prefs may stand
  // before or after `list`, and a surplus word ends up in the extras of `cmd`, where the action
  // finds it.
  CLI::App* list = cmd->add_subcommand("list", "every key with its type and value")->fallthrough();
  CLI::App* get = cmd->add_subcommand("get", "the value of one key")->fallthrough();
  get->add_option("KEY", line->key, "the key")->required();
  CLI::App* set = cmd->add_subcommand("set", "stores a 32-bit whole number")->fallthrough();
  CLI::App* setFloat = cmd->add_subcommand("set-float", "stores a number")->fallthrough();
  for (CLI::App* writer : {set, setFloat}) {
    writer->add_option("KEY", line->key, "the key")->required();
    writer->add_option("VALUE", line->value, "the value")->required();
  }
  CLI::App* clear = cmd->add_subcommand("clear", "removes every key")->fallthrough();
  // Anything else is refused in `run`, with the commands it could have been.
  cmd->require_subcommand(0, 1)->allow_extras();

  // The subcommand pointers are copied into the action but belong to `cli`, which must still exist
  // when it runs; the two streams are held by reference.
  return {cmd, [=, &out, &err]() -> int {
            bool chosen = *list || *get || *set || *setFloat || *clear;
            if (!cmd->remaining().empty() || !chosen) {
              // Three cases: `prefs` alone needs a command, `prefs lst` has an unknown one, and
              // `prefs list more` has a word too many after a valid one.
              std::string what = cmd->remaining().empty() ? "a command is needed"
                                 : chosen ? "\"" + cmd->remaining().front() + "\" was not expected"
                                          : "unknown command \"" + cmd->remaining().front() + "\"";
              throw UsageError(what +
                               "; prefs takes list, get KEY, set KEY VALUE, set-float KEY VALUE "
                               "or clear");
            }
            const std::string& key = line->key;
            if (*set) {
              // Parsed before storeChange is called, so a bad value throws while the store is
              // still unopened.
              int32_t v = wholeValue(line->value);
              return storeChange(line->store, journal, err,
                                 [&](PrefStore& s) { s.writeInt(key, v); });
            } else if (*setFloat) {
              float v = floatValue(line->value);
              return storeChange(line->store, journal, err,
                                 [&](PrefStore& s) { s.writeFloat(key, v); });
            } else if (*clear) {
              return storeChange(line->store, journal, err, [](PrefStore& s) { s.clearAll(); });
            } else if (*list) {
              for (const PrefEntry& e :
                   openStore(line->store, journal, PrefStoreAccess::Reader)->entries()) {
                // One line per entry with tabs between key, type and value, so an int 5 under
                // "coins" prints as coins, int, 5.
                out << forTerminal(e.key)
                    << (std::holds_alternative<int32_t>(e.value) ? "\tint\t" : "\tfloat\t");
                printValue(out, e);
                out << "\n";
              }
            } else if (*get) {
              // Searches the entries instead of asking for the key by type, because the entry
              // itself tells whether an int or a float is stored.
              for (const PrefEntry& e :
                   openStore(line->store, journal, PrefStoreAccess::Reader)->entries())
                if (e.key == line->key) {
                  printValue(out, e);
                  out << "\n";
                  return 0;
                }
              // A missing key is an ordinary failure with exit code 1, not a UsageError, and
              // leaves the standard output empty.
              err << "horde: no key \"" << forTerminal(line->key) << "\"\n";
              return 1;
            }
            return 0;
          }};
}

}  // namespace horde
