/// Inside the readers: one file of a byte cache, with its message parsed once on first use.
#pragma once

#include <memory>

#include "engine/io/Bytes.h"
#include "kelream/KELReader.h"
#include "kelream/KelreamInfo.pb.h"

namespace kelream {

struct KELReader::CachedFile {
    std::shared_ptr<const engine::Bytes> bytes;
    std::shared_ptr<const KelreamInfo::KelFile> message;  // null when the bytes are no valid message
    bool parsed = false;
};

}  // namespace kelream
