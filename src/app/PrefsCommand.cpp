#include "app/PrefsCommand.h"

#include "core/data/PlayerDataKeys.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/FloatText.h"

namespace cw {
namespace {

using engine::PlayerPrefs;
using Type = PlayerPrefs::Type;

constexpr std::string_view kUsage =
    "usage: charmwalk [--data-dir DIR] prefs list\n"
    "       charmwalk [--data-dir DIR] prefs get KEY\n"
    "       charmwalk [--data-dir DIR] prefs set KEY VALUE [--int|--float|--string]\n"
    "       charmwalk [--data-dir DIR] prefs reset\n";

int Usage(std::ostream& err) {
  err << kUsage;
  return 2;
}

const char* TypeName(Type type) {
  switch (type) {
    case Type::Int: return "int";
    case Type::Float: return "float";
    case Type::String: return "string";
  }
  return "?";
}

std::optional<Type> TypeFlag(std::string_view word) {
  if (word == "--int") return Type::Int;
  if (word == "--float") return Type::Float;
  if (word == "--string") return Type::String;
  return std::nullopt;
}

// The whole text must be the number: "12abc", " 5" and "" are not.
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(std::string_view text) { return engine::ParseFloatText(text); }

// A new key's type from its text. "nan" and "inf" stay text unless --float says otherwise.
Type InferType(std::string_view text) {
  if (ParseInt(text)) return Type::Int;
  if (const std::optional<float> value = ParseFloat(text); value && std::isfinite(*value)) return Type::Float;
  return Type::String;
}

// The keys the game reads at fixed names, each with the one type its reader takes: a row of
// another type reads as absent, and the game then writes its default over it.
struct KeyReader {
  std::string_view key;
  Type type;
};
constexpr KeyReader kGameKeys[] = {
    {"level", Type::Int},          {"coinCount", Type::String},          {"newsound", Type::Int},
    {"newmusic", Type::Int},       {"newisVibrate", Type::Int},          {"newlanguageType", Type::Int},
    {"newregistTime", Type::String}, {"newactivedays", Type::String},    {"level_complete", Type::String},
    {"totalPlayInterCount", Type::Int}, {"totalPlayRewardCount", Type::Int}, {"totalplaytime", Type::String},
    {"activedays", Type::String},  {"orv_config1data", Type::String},   {"orv_config2data", Type::String},
};

std::optional<Type> ReaderType(std::string_view key) {
  for (const KeyReader& k : kGameKeys)
    if (k.key == key) return k.type;
  return std::nullopt;
}

const char* WithArticle(Type type) {
  switch (type) {
    case Type::Int: return "an int";
    case Type::Float: return "a float";
    case Type::String: return "a string";
  }
  return "?";
}

// The stored value in the form `get` and `list` print, as the game reads it; none when the key
// is absent or its row holds a value of another type than its own.
std::optional<std::string> StoredText(std::string_view key, Type& type) {
  const std::optional<PlayerPrefs::Entry> entry = PlayerPrefs::Read(key);
  if (!entry) return std::nullopt;
  type = entry->type;
  return entry->value;
}

// Closes the store on every way out of the command.
struct StoreSession {
  ~StoreSession() { PlayerPrefs::Close(); }
};

int List(std::ostream& out) {
  for (const PlayerPrefs::Entry& entry : PlayerPrefs::List()) {
    out << entry.key << '\t' << TypeName(entry.type) << '\t' << entry.value << '\n';
  }
  return 0;
}

int Get(const std::string& key, std::ostream& out, std::ostream& err) {
  Type type = Type::String;
  const std::optional<std::string> text = StoredText(key, type);
  if (!text) {
    // Not stored yet, or stored as a value that is not of its row's type (a hand edit): either
    // way the game reads its default, so show what the game sees.
    const std::optional<Type> stored = PlayerPrefs::KeyType(key);
    const std::string why = stored ? std::string("holds a value that is not ") + WithArticle(*stored)
                                   : std::string("is not stored");
    if (const std::optional<std::string> fallback = PlayerDataDefaultOf(key)) {
      out << *fallback << '\n';
      err << "prefs: \"" << key << "\" " << why << "; the game reads its default\n";
      return 0;
    }
    if (stored) {
      err << "prefs: \"" << key << "\" " << why << "; the game reads the default it asks for\n";
      return 1;
    }
    err << "prefs: no key \"" << key << "\"\n";
    return 1;
  }
  out << *text << '\n';
  return 0;
}

// A store that cannot be written is read, but a tester must hear at once that nothing changes.
bool Writable(std::ostream& err) {
  if (!PlayerPrefs::IsReadOnly()) return true;
  err << "prefs: the store at " << PlayerPrefs::FilePath().string() << " cannot be written; nothing changed\n";
  return false;
}

// A write the store could not take at once (locked by another program, a full disk) is kept in
// memory by the store; a command waits a second for it, and else says so and drops it.
bool Saved(std::ostream& err) {
  if (PlayerPrefs::Save(1000)) return true;
  PlayerPrefs::DropUnsaved();
  err << "prefs: the store at " << PlayerPrefs::FilePath().string() << " did not take the write (see above); nothing changed\n";
  return false;
}

int Set(const std::string& key, const std::string& value, std::optional<Type> forced, std::ostream& err) {
  if (!Writable(err)) return 1;
  const std::optional<Type> existing = PlayerPrefs::KeyType(key);
  const std::optional<Type> reader = ReaderType(key);
  if (forced && reader && *forced != *reader) {
    err << "prefs: the game reads \"" << key << "\" as " << WithArticle(*reader) << "; as " << WithArticle(*forced)
        << " it would read as absent and be written over; nothing written\n";
    return 2;
  }
  const Type type = forced ? *forced : reader ? *reader : existing ? *existing : InferType(value);
  std::string expected = value;
  if (type == Type::Int || type == Type::Float) {
    std::optional<int> asInt;
    std::optional<float> asFloat;
    if (type == Type::Int) {
      asInt = ParseInt(value);
    } else {
      asFloat = ParseFloat(value);
    }
    if (!asInt && !asFloat) {
      err << "prefs: \"" << value << "\" is not " << (type == Type::Int ? "a 32-bit int" : "a float");
      if (!forced && reader) {
        err << ", and the game reads \"" << key << "\" as " << WithArticle(type);
      } else if (!forced) {
        err << ", and key \"" << key << "\" holds " << (type == Type::Int ? "an int" : "a float")
            << " (--string changes its type)";
      }
      err << "; nothing written\n";
      return 2;
    }
    if (asInt) {
      PlayerPrefs::SetInt(key, *asInt);
      expected = std::to_string(*asInt);
    } else {
      PlayerPrefs::SetFloat(key, *asFloat);
      expected = engine::FloatText(*asFloat);
    }
  } else {
    PlayerPrefs::SetString(key, value);
  }
  if (!Saved(err)) return 1;
  // A failed write only logs; read it back so the tester is never told it worked.
  Type storedType = Type::String;
  const std::optional<std::string> stored = StoredText(key, storedType);
  if (!stored || storedType != type || *stored != expected) {
    err << "prefs: could not write key \"" << key << "\"\n";
    return 1;
  }
  return 0;
}

int Reset(std::ostream& out, std::ostream& err) {
  if (!Writable(err)) return 1;
  PlayerPrefs::DeleteAll();
  if (!Saved(err)) return 1;
  if (!PlayerPrefs::List().empty()) {
    err << "prefs: could not reset the store\n";
    return 1;
  }
  out << "prefs: store reset\n";
  return 0;
}

}  // namespace

int RunPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataFolder,
                    std::ostream& out, std::ostream& err) {
  // Check the words before touching the store, so a typo creates no files.
  if (args.empty()) return Usage(err);
  const std::string& verb = args[0];
  std::optional<Type> forced;
  if (verb == "list" || verb == "reset") {
    if (args.size() != 1) return Usage(err);
  } else if (verb == "get") {
    if (args.size() != 2) return Usage(err);
  } else if (verb == "set") {
    if (args.size() == 4) {
      forced = TypeFlag(args[3]);
      if (!forced) return Usage(err);
    } else if (args.size() != 3) {
      return Usage(err);
    }
  } else {
    return Usage(err);
  }

  const std::filesystem::path file = engine::PrefsFileIn(dataFolder);
  StoreSession session;
  if (!PlayerPrefs::Open(file)) {
    err << "prefs: cannot open the store at " << file.string() << "\n";
    return 1;
  }
  if (verb == "list") return List(out);
  if (verb == "get") return Get(args[1], out, err);
  if (verb == "set") return Set(args[1], args[2], forced, err);
  return Reset(out, err);
}

}  // namespace cw
