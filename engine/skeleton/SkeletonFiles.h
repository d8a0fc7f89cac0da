/// How the skeleton runtime reads its files and reports problems. Skeleton and atlas files come from downloaded
/// packages, so every problem is a log line and a false or empty result, never a crash.
#pragma once

#include <optional>
#include <string>

namespace engine::skel {

/// The whole content of a file, or nothing when it cannot be read. A relative name is looked up along the search
/// paths first.
std::optional<std::string> readSkeletonFile(const std::string& path);

/// The folder part of a path, ending in '/', or empty when the path has none.
std::string folderOf(const std::string& path);

/// One line on the log, prefixed so that skeleton problems are easy to find.
void logSkeletonProblem(const std::string& message);

}  // namespace engine::skel
