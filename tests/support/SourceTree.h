#pragma once
// Files of the source tree, found through the folder the build was configured from: tests run in their build
// folder, wherever that is.
#include <string>

namespace rzk::testing {

inline std::string SourceFile(const std::string& relative) { return std::string(RZK_SOURCE_DIR) + "/" + relative; }

// data/profiles/demo.ini, the demo profile shipped with the sources.
inline std::string DemoProfile() { return SourceFile("data/profiles/demo.ini"); }

}  // namespace rzk::testing
