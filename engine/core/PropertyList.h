/// XML property lists into and out of values: sprite sheets, particle files and language tables are stored this way.
/// Reading never throws: a damaged or foreign document gives an empty result.
#pragma once

#include <string>

#include "engine/core/Value.h"

namespace engine::plist {

/// Parses a whole document. `dict` becomes MAP, `array` VECTOR, `integer` INTEGER, `real` DOUBLE, `true`/`false`
/// BOOLEAN, and `string`, `date` and `data` (kept as its text) STRING. False when the text is not a property list.
bool parse(const std::string& text, Value& result);
/// The top-level dictionary of a document; empty when the document is damaged or its root is not a dictionary.
ValueMap parseMap(const std::string& text);
/// The top-level array of a document; empty when the document is damaged or its root is not an array.
ValueVector parseVector(const std::string& text);

/// Writes a document. Dictionary keys come out in byte order, so the same value always gives the same text.
/// Integers of every width are `integer`, floats and doubles `real` (shortest form that reads back exactly).
std::string write(const Value& root);
std::string writeMap(const ValueMap& root);

}  // namespace engine::plist
