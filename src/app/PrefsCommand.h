// PrefsCommand: `charmwalk prefs ...`, the QA tester's view into the preference store
// of a data folder: list it, read or write one key, or wipe it.
// Depends on platform/prefs.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace cw {

// `args` are the words after "prefs":
//   list                                      every key, sorted: KEY<TAB>int|float|string<TAB>VALUE
//   get KEY                                   the value alone on a line
//   set KEY VALUE [--int|--float|--string]    writes it; the type is the flag's, else the
//                                             key's current one, else inferred from VALUE
//   reset                                     deletes every key
// Opens the store at PrefsFileIn(dataFolder) and closes it before returning.
// Exit codes: 0 done; 1 missing key, or the store could not be opened or written;
// 2 usage error, or a value that is not of the key's type (nothing is written then).
int RunPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataFolder,
                    std::ostream& out, std::ostream& err);

}  // namespace cw
