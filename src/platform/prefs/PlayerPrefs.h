// PlayerPrefs: the engine's key-value preference store (ints, floats and strings under
// string keys), kept in a SQLite database. One row per key; every write is its own
// transaction, committed with a full sync before the setter returns, so a value that
// was set survives a kill or a power cut. A write the store cannot take then (locked by
// another program, a full disk) waits in memory instead of stalling the game, and is
// written with a later one (Save). Keys and values are arbitrary UTF-8 and only
// ever reach SQLite as bound parameters.
//
// Until Open (and again after Close) calls work on a private in-memory store, so code
// and tests that run without a data folder still work; nothing of it is kept.
// A failing call logs one error line (operation, key, SQLite's message; never the
// value) and returns the default or does nothing. Main thread only.
// Depends on SQLite and platform/log.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PlayerPrefs {
 public:
  enum class Type { Int, Float, String };
  // A stored pair; `value` is the text form: ints in decimal, floats in their shortest
  // round-trip form, strings as stored.
  struct Entry {
    std::string key;
    Type type;
    std::string value;
  };

  // Opens the store at `file`, creating its folders and the file as needed, and closes
  // the one open before (values written to the in-memory store are dropped, with a
  // warning). A file that is not a database, or fails the integrity check, is moved
  // aside to "<file>.corrupt-<unix seconds>" and a fresh store is created, with a
  // warning in the log; one of another form whose rows read whole is migrated instead. A
  // store that cannot be written (a read-only folder or file) is opened read-only, with one
  // warning: its values are read, writes are skipped without another word. One locked by
  // another program or on a full disk is read as well, and what is written waits in memory
  // (Save). A store file or log that is a link is refused (nothing is written through one). Returns false, with an error line, only when no store could be
  // opened there; the in-memory store is used then, so the game still runs.
  static bool Open(const std::filesystem::path& file);
  static void Close();
  // True while a file-backed store is open.
  static bool IsOpen();
  // True while the open store is read-only: every write is skipped.
  static bool IsReadOnly();
  // The open store's file; empty when none is open.
  static std::filesystem::path FilePath();

  // A setter replaces both the value and the type of the key.
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  // A getter returns the default when the key is absent or holds another type.
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");

  static bool HasKey(std::string_view key);
  // The stored type of the key; none when absent.
  static std::optional<Type> KeyType(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Every write is committed when it returns, unless the store could not take it (locked by
  // another program, a full disk): such writes are kept in memory, read back by the getters and
  // written with the next write, here, or at Close (which tries for a second, then says what is
  // lost). True when nothing waits any more; waitMs is how long a lock is waited for.
  static bool Save(int waitMs = 100);
  // Writes kept in memory that the store has not taken yet.
  static std::size_t UnsavedCount();
  // Forgets them (a command that has told its user the write failed).
  static void DropUnsaved();
  // The key's entry as the getters read it; none when the key is absent or its row holds a
  // value of another type than its own (a hand edit), which the getters read as the default.
  static std::optional<Entry> Read(std::string_view key);
  // Every entry, sorted by key (byte order of the UTF-8 text).
  static std::vector<Entry> List();
};

}  // namespace engine
