#pragma once

#include <pugixml.hpp>

namespace engine {

// How deep elements may nest in an XML file the game reads; its panels nest about ten levels. Readers that
// walk a document recursively check this first, so a hostile or broken file cannot exhaust the stack.
inline constexpr int kXmlNestingLimit = 64;

// True when no element under `node` lies more than `limit` levels below it. Walks without recursion.
bool XmlNestingWithin(const pugi::xml_node& node, int limit = kXmlNestingLimit);

}  // namespace engine
