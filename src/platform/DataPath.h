#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Finds the game's data files the way the data names them: "\" or "/"
// separators, any letter case (ASCII folding only). Lookups stay inside the
// data root: "..", absolute paths, NUL bytes and links leading out are
// refused. Each folder is listed once and kept (the data is read-only);
// an exact name is always tried first.
class DataPath {
 public:
  explicit DataPath(std::string root = ".");

  // The shared resolver, rooted at the working folder.
  static DataPath& Shared();
  // Shared().Lookup(relative).
  static std::optional<std::string> Resolve(std::string_view relative);

  // The native path of the file or folder, or nullopt when it cannot be
  // found or is refused. With root "." the result is relative
  // ("Graphics/TempleScreen/world1doors.PNG").
  std::optional<std::string> Lookup(std::string_view relative);

  // Forgets every folder listing (after the data changed, in tests).
  void ClearCache();
  const std::string& Root() const { return mRoot; }

 private:
  // lower-cased name -> real names in byte order
  using Names = std::map<std::string, std::vector<std::string>>;
  const Names& Listing(const std::string& folder);

  std::mutex mMutex;
  std::string mRoot;
  std::map<std::string, Names> mListings;  // by folder
};
