#include "platform/resources/Resources.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/log/Log.h"
#include "platform/resources/FileContents.h"
#include "platform/resources/JsonFileCache.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/TextAsset.h"
#include "platform/time/Time.h"

namespace engine {
namespace {

struct LoaderEntry {
  std::type_index type;
  std::vector<std::string> extensions;
  Resources::Loader loader;
};

// Says that assets of one type can be found inside a container of another: names lists the
// entries, entry fetches one by name.
struct ContainerEntry {
  std::type_index type;
  std::type_index containerType;
  Resources::EntryNames names;
  Resources::EntryLoader entry;
};

struct State {
  std::filesystem::path root;
  std::vector<LoaderEntry> loaders;
  std::vector<ContainerEntry> containers;
  std::map<std::pair<std::string, std::type_index>, std::weak_ptr<Asset>> cache;
  std::map<std::string, int, std::less<>> loadCounts;
  // Templates found to contain no copy of themselves, through any chain of references.
  std::set<std::string, std::less<>> acyclicTemplates;
  // Asynchronous requests with the frame they were made in.
  std::vector<std::pair<long long, std::shared_ptr<ResourceRequest>>> pending;
};

State& S() {
  static State state;
  return state;
}

// Resource paths come from data: keep them inside the resources folder.
bool SafeRelative(std::string_view path) {
  // Whole path parts are compared below, so "a/../b" is refused while "a..b" passes.
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  std::filesystem::path p(path);
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

const LoaderEntry* LoaderOf(std::type_index type) {
  for (const LoaderEntry& entry : S().loaders)
    if (entry.type == type) return &entry;
  return nullptr;
}

// The entry of a container at the path's parent ("UI/Atlas/Common" for "UI/Atlas/Common/coin").
std::shared_ptr<Asset> LoadEntry(std::string_view path, std::type_index type) {
  // A path with no parent or no entry name cannot point into a container.
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == path.size()) return nullptr;
  const std::string parent(path.substr(0, slash));
  const std::string name(path.substr(slash + 1));
  State& s = S();
  for (size_t i = 0; i < s.containers.size(); ++i) {
    const ContainerEntry& c = s.containers[i];
    // Asking for plain Asset accepts an entry of whatever type, and the first container that
    // yields one wins.
    if (type != typeid(Asset) && c.type != type) continue;
    auto key = std::make_pair(std::string(path), c.type);
    if (auto it = s.cache.find(key); it != s.cache.end()) {
      if (auto alive = it->second.lock()) return alive;
    }
    // Loading the container re-enters Resources: hold the entry loader by value.
    const Resources::EntryLoader entry = c.entry;
    auto container = Resources::Load(parent, c.containerType);
    // A missing container or entry is not final; another container type may still have it.
    if (!container) continue;
    auto asset = entry(container, name);
    if (!asset) continue;
    asset->set_resourcePath(std::string(path));
    S().cache[key] = asset;
    return asset;
  }
  return nullptr;
}

// The templates an entry names: instances ({"template": "Path"}) and template fields
// ({"asset": "Path"} where Path is a template file), each with its JSON path. The parse's depth
// limit bounds the walk.
void TemplateRefs(const Json& j, const std::string& at, std::vector<std::pair<std::string, std::string>>& out) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      const bool named = (it.key() == "template" || (it.key() == "asset" && j.size() == 1)) && it.value().is_string();
      if (named) {
        const std::string path = it.value().get<std::string>();
        std::error_code ec;
        if (SafeRelative(path) && std::filesystem::is_regular_file(S().root / (path + ".json"), ec))
          out.emplace_back(path, at + "/" + it.key());
        continue;
      }
      TemplateRefs(it.value(), at + "/" + it.key(), out);
    }
  } else if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) TemplateRefs(j[i], at + "/" + std::to_string(i), out);
  }
}

// Whether the template at `path` (its entry given) makes a copy of itself, through its instances
// and template fields and theirs: making one would then go on without end. `chain` holds the
// templates being looked into; on a loop, `error` says where it starts and what it goes through.
bool ContainsItself(const std::string& path, const Json& entry, std::vector<std::string>& chain, std::string& error) {
  if (S().acyclicTemplates.contains(path)) return false;
  const bool top = chain.empty();  // the template being loaded: its JSON paths lead the message
  chain.push_back(path);
  std::vector<std::pair<std::string, std::string>> refs;
  TemplateRefs(entry, "/object", refs);
  for (const auto& [ref, at] : refs) {
    const auto loop = std::find(chain.begin(), chain.end(), ref);
    if (loop != chain.end()) {
      std::string through;
      for (auto it = loop; it != chain.end(); ++it) through += *it + " -> ";
      error = (top ? at + ": " : "") + "the template contains itself (" + through + ref + ")";
      return true;
    }
    if (S().acyclicTemplates.contains(ref)) continue;
    std::string unread;
    const auto doc = JsonFileCache::Read(S().root / (ref + ".json"), unread);
    // One that cannot be read is refused by its own load, with its own reason.
    if (!doc || !doc->is_object() || !doc->contains("object")) continue;
    if (ContainsItself(ref, (*doc)["object"], chain, error)) {
      if (top) error = at + ": " + error;
      return true;
    }
  }
  chain.pop_back();
  S().acyclicTemplates.insert(path);
  return false;
}

bool ReadFile(const std::filesystem::path& file, std::string& out, std::string& error) {
  auto text = ReadFileContents(file, error);
  if (!text) return false;
  out = std::move(*text);
  return true;
}

}  // namespace

void Resources::SetRoot(const std::filesystem::path& root) { S().root = root; }
const std::filesystem::path& Resources::root() { return S().root; }

void Resources::RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader) {
  // Registering a type again replaces its loader in place, which keeps its position in the search
  // order.
  for (auto& entry : S().loaders) {
    if (entry.type == type) {
      entry.extensions = std::move(extensions);
      entry.loader = std::move(loader);
      return;
    }
  }
  S().loaders.push_back({type, std::move(extensions), std::move(loader)});
}

std::shared_ptr<Asset> Resources::Load(std::string_view path, std::type_index type) {
  State& s = S();
  // Counts requests, not disk reads: cache hits and refused paths are included, as are the
  // container loads made on behalf of an entry.
  s.loadCounts[std::string(path)] += 1;
  if (!SafeRelative(path)) {
    Log::Warning("Resources: refused resource path \"" + std::string(path) + "\"");
    return nullptr;
  }
  for (const LoaderEntry& entry : s.loaders) {
    if (type != typeid(Asset) && entry.type != type) continue;
    // Cached by the loader's type, so a typed and an untyped load of a path share the object.
    auto key = std::make_pair(std::string(path), entry.type);
    // An expired item falls through to a fresh load, which then overwrites it.
    if (auto it = s.cache.find(key); it != s.cache.end()) {
      if (auto alive = it->second.lock()) return alive;
    }
    // Extensions are tried in their registered order, and the first one with a file decides: if
    // that file fails to load, no other extension, loader or container is tried.
    for (const std::string& ext : entry.extensions) {
      std::filesystem::path file = s.root / (std::string(path) + ext);
      std::error_code ec;
      if (!std::filesystem::is_regular_file(file, ec)) continue;
      std::string error;
      std::shared_ptr<Asset> asset = entry.loader(file, error);
      if (!asset) {
        Log::Error("Resources: cannot load " + file.string() + ": " + error);
        return nullptr;
      }
      asset->set_resourcePath(std::string(path));
      s.cache[key] = asset;
      return asset;
    }
  }
  return LoadEntry(path, type);
}

std::vector<std::shared_ptr<Asset>> Resources::LoadAll(std::string_view folder, std::type_index type) {
  std::vector<std::shared_ptr<Asset>> out;
  if (!folder.empty() && !SafeRelative(folder)) {
    Log::Warning("Resources: refused resource folder \"" + std::string(folder) + "\"");
    return out;
  }
  const std::filesystem::path dir = S().root / std::string(folder);
  std::vector<std::string> extensions;
  // Types must match exactly here; Asset is not a wildcard as it is in Load.
  if (const LoaderEntry* own = LoaderOf(type)) extensions = own->extensions;
  // Containers that may hold assets of the type, by their file extensions.
  std::vector<std::pair<std::string, const ContainerEntry*>> containerExtensions;
  for (const ContainerEntry& c : S().containers) {
    if (c.type != type) continue;
    if (const LoaderEntry* loader = LoaderOf(c.containerType))
      for (const std::string& ext : loader->extensions) containerExtensions.push_back({ext, &c});
  }
  // Resource paths, without extension, sorted so that every run loads in the same order.
  std::vector<std::string> paths;
  // The pointers refer to elements of S().containers, so no container may be registered until the
  // loop over them is done.
  std::vector<std::pair<std::string, const ContainerEntry*>> containers;
  std::error_code ec;
  // The folder may be a container itself ("UI/Atlas/Common"): its entries.
  if (!folder.empty()) {
    for (const auto& [ext, c] : containerExtensions)
      if (std::filesystem::is_regular_file(S().root / (std::string(folder) + ext), ec)) containers.push_back({std::string(folder), c});
  }
  const bool isDir = std::filesystem::is_directory(dir, ec);
  if (containers.empty() && !isDir) return out;
  // An error while walking ends the loop, and whatever was found up to then is still loaded.
  for (auto it = isDir ? std::filesystem::recursive_directory_iterator(dir, ec) : std::filesystem::recursive_directory_iterator();
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string ext = it->path().extension().string();
    const bool own = std::find(extensions.begin(), extensions.end(), ext) != extensions.end();
    auto container = std::find_if(containerExtensions.begin(), containerExtensions.end(), [&](const auto& c) { return c.first == ext; });
    if (!own && container == containerExtensions.end()) continue;
    std::filesystem::path rel = std::filesystem::relative(it->path(), S().root, ec);
    if (ec) continue;
    // "UI/Atlas/Common.json" under the root becomes "UI/Atlas/Common", the form Load expects.
    rel.replace_extension();
    if (own) paths.push_back(rel.generic_string());
    if (container != containerExtensions.end()) containers.push_back({rel.generic_string(), container->second});
  }
  std::sort(containers.begin(), containers.end());
  // Held until the entries are loaded, so that each container is read once.
  std::vector<std::shared_ptr<Asset>> held;
  for (const auto& [containerPath, c] : containers) {
    // The container's own files (an atlas's page) are not assets of the type.
    std::erase(paths, containerPath);
    const EntryNames names = c->names;
    auto container = Load(containerPath, c->containerType);
    if (!container) continue;
    for (const std::string& name : names(*container)) paths.push_back(containerPath + "/" + name);
    // The cache is weak, so without this reference the container could be dropped here and read
    // again for each of its entries.
    held.push_back(std::move(container));
  }
  std::sort(paths.begin(), paths.end());
  // Two files that differ only in extension give the same path, which should be loaded once.
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  for (const std::string& path : paths)
    if (auto asset = Load(path, type)) out.push_back(std::move(asset));
  return out;
}

// Only queues the request; the loading happens later, inside CompletePending and on its caller's
// thread.
std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view path, std::type_index type) {
  auto request = std::make_shared<ResourceRequest>();
  request->path_ = std::string(path);
  request->type_ = type;
  S().pending.push_back({Time::frameCount(), request});
  return request;
}

void Resources::CompletePending() {
  // The list is taken out first, so a LoadAsync made while a request completes goes into the
  // emptied list and does not disturb this loop.
  auto pending = std::move(S().pending);
  S().pending.clear();
  decltype(pending) later;
  for (auto& item : pending) {
    // Asked for earlier in this same frame (by a scene's Awake, say): that waits for the next one.
    if (item.first >= Time::frameCount()) {
      later.push_back(std::move(item));
      continue;
    }
    ResourceRequest& request = *item.second;
    // Set before Complete(), so the result is in place when completion is signalled. A failed load
    // leaves null and still completes.
    request.asset_ = Load(request.path_, request.type_);
    request.Complete();
  }
  // Postponed requests go in front of those added during the loop, which preserves the order of
  // asking.
  S().pending.insert(S().pending.begin(), std::make_move_iterator(later.begin()), std::make_move_iterator(later.end()));
}

void Resources::UnloadUnusedAssets() {
  // Removes only dead cache items. The assets themselves were destroyed when their last owner let
  // go.
  std::erase_if(S().cache, [](const auto& item) { return item.second.expired(); });
}

int Resources::LiveAssetCount() {
  int count = 0;
  for (const auto& item : S().cache) count += item.second.expired() ? 0 : 1;
  return count;
}

int Resources::LoadCount(std::string_view path) {
  auto it = S().loadCounts.find(path);
  return it == S().loadCounts.end() ? 0 : it->second;
}

void Resources::RegisterContainer(std::type_index type, std::type_index containerType, EntryNames names, EntryLoader entry) {
  // The pair of types identifies a registration, so one asset type can live in several kinds of
  // container.
  for (auto& c : S().containers) {
    if (c.type == type && c.containerType == containerType) {
      c.names = std::move(names);
      c.entry = std::move(entry);
      return;
    }
  }
  S().containers.push_back({type, containerType, std::move(names), std::move(entry)});
}

void Resources::RegisterDefaultLoaders() {
  RegisterLoader(typeid(Prefab), {".json"}, [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
    auto prefab = Prefab::ReadFile(file, error);
    if (!prefab) return nullptr;
    // Refused where it is read: a template that makes a copy of itself would be made without end.
    std::error_code ec;
    std::filesystem::path path = std::filesystem::relative(file, S().root, ec);
    if (ec || path.empty()) return prefab;
    path.replace_extension();
    std::vector<std::string> chain;
    if (ContainsItself(path.generic_string(), prefab->entry(), chain, error)) return nullptr;
    return prefab;
  });
  RegisterLoader(typeid(TextAsset), {".txt", ".bytes", ".json", ".csv"},
                 [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
                   auto asset = std::make_shared<TextAsset>();
                   if (!ReadFile(file, asset->text, error)) return nullptr;
                   asset->set_name(file.stem().string());
                   return asset;
                 });
}

void Resources::Reset() {
  std::filesystem::path root = S().root;
  S() = State{};
  S().root = root;
  JsonFileCache::Clear();
}

}  // namespace engine
