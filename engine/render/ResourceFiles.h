/// How the drawing code reaches files: name resolution along the search paths and whole-file reads. One small
/// seam so that pictures and sheets load the way every other engine file does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::resource_files {

/// The full path of a name along the search paths, or empty when there is no such file.
std::string fullPath(const std::string& name);
/// The whole file; false when it cannot be read.
bool read(const std::string& fullPath, std::vector<uint8_t>& bytes);
/// The folder for files the game writes, ending in '/'.
std::string writablePath();
/// The folder part of a path, with its trailing '/', or empty.
std::string folderOf(const std::string& path);

}  // namespace engine::resource_files
