#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace welcome::testing {

// A real disc folder under the system's temporary folder, removed again when the test ends.
class TTempDisc {
 public:
  TTempDisc();
  ~TTempDisc();
  TTempDisc(const TTempDisc&) = delete;
  TTempDisc& operator=(const TTempDisc&) = delete;

  // The folder as the launcher sees its own: it ends with a separator.
  std::string Folder() const;
  // Path of a disc-relative file written with backslashes.
  std::string PathOf(std::string_view relative) const;
  // Writes a file (creating its folders); the bytes are written exactly as given.
  void Write(std::string_view relative, std::string_view bytes) const;
  void MakeFolder(std::string_view relative) const;

 private:
  std::filesystem::path FRoot;
};

}  // namespace welcome::testing
