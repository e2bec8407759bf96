#pragma once

#include <string>

namespace vd {

// A path that git takes as the name it is, never as pathspec magic (":/", "*") that could reach
// beyond the docs. An empty path stays empty: git refuses it, while ":(literal)" alone would
// name the whole working tree.
std::string literal_pathspec(const std::string& path);

// Keeps every file of our temporary naming below the project folder out of a run that stages
// or stashes. A save on the page queue may have one open while git runs on the git queue; git
// must neither take it in nor, when stashing, remove it under the save.
std::string our_temporaries_excluded();

}  // namespace vd
